// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: panes, status bar, toolbar, title and the console.
#include "mainwindow.h"

#include "ruleeditor.h"
#include "uploadclock.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

MainWindow::MainWindow(const NetworkSelection::Interfaces &interfaces, QWidget *parent) : QMainWindow(parent)
{
    // The images live in a static library, whose resources must be registered by hand.
    Q_INIT_RESOURCE(resources);
    setGeometry(100, 100, 800, 600);
    QRect frame = frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(frame.topLeft());
    setWindowIcon(window_icon());

    create_panes();
    create_status_bar();
    discover_network(interfaces);
    create_menus();
    create_toolbar();
    update_title();
    show();
    split_four_to_one();
}

MainWindow::~MainWindow()
{
    // The upload uses the clock; it goes first.
    delete current_upload;
}

// The window system gets the icon at every size it holds; handing it the whole 446-pixel
// image costs more than the rest of the start together. The JPEG decoder scales while
// decoding, so a few small sizes are cheap.
QIcon MainWindow::window_icon()
{
    QImageReader reader(QStringLiteral(":/img/icon.jpg"));
    reader.setScaledSize(QSize(64, 64));
    const QImage image = reader.read();
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

void MainWindow::create_panes()
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(11);

    editor = new RuleEditor;
    editor->setMinimumHeight(100);
    editor->setFont(fixed);
    editor->setAccessibleName(QStringLiteral("Reglas"));
    editor->setAccessibleDescription(QStringLiteral("Texto de reglas de envío y recepción del documento"));
    connect(editor->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(editor->document(), &QTextDocument::contentsChange, this, [this] {
        if (retry_action)
            update_retry();
    });

    console = new QPlainTextEdit;
    console->setMinimumHeight(100);
    console->setFont(fixed);
    console->setReadOnly(true);
    console->setStyleSheet(QStringLiteral("QPlainTextEdit {background-color: black; color: white;}"));
    console->setAccessibleName(QStringLiteral("Consola"));
    console->setAccessibleDescription(QStringLiteral("Mensajes de verificación y de subida"));
    console->viewport()->installEventFilter(this);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(editor);
    splitter->addWidget(console);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(splitter);
    setCentralWidget(central);
}

void MainWindow::create_status_bar()
{
    statusBar()->setSizeGripEnabled(false);
    statuslabel = new QLabel;
    statuslabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statuslabel->setStyleSheet(QStringLiteral("border: 0px;"));
    statuslabel->setFont(QFont(QStringLiteral("Arial"), 9));
    statusBar()->addWidget(statuslabel, 1);
}

void MainWindow::create_toolbar()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Acción"));
    toolbar->setObjectName(QStringLiteral("accion"));
    toolbar->setMovable(false);
    // The toolbar's actions carry no shortcuts; "&Configurar" holds Ctrl+R and Ctrl+U.
    QAction *check = toolbar->addAction(QIcon(QStringLiteral(":/img/check_icon.png")), QStringLiteral("Verificar"));
    check->setObjectName(QStringLiteral("toolbar_verify"));
    check->setToolTip(QStringLiteral("Verificar las reglas (Ctrl+R)"));
    connect(check, &QAction::triggered, this, &MainWindow::verify_command);
    enable_when_idle(check);
    QAction *send = toolbar->addAction(QIcon(QStringLiteral(":/img/arrow_icon.png")), QStringLiteral("Subir"));
    send->setObjectName(QStringLiteral("toolbar_upload"));
    send->setToolTip(QStringLiteral("Verificar y subir las reglas a los dispositivos (Ctrl+U)"));
    connect(send, &QAction::triggered, this, &MainWindow::upload);
    enable_when_idle(send);

    QWidget *checkButton = toolbar->widgetForAction(check);
    checkButton->setAccessibleName(QStringLiteral("Verificar"));
    checkButton->setAccessibleDescription(QStringLiteral("Guarda el documento y verifica sus reglas"));
    QWidget *sendButton = toolbar->widgetForAction(send);
    sendButton->setAccessibleName(QStringLiteral("Subir"));
    sendButton->setAccessibleDescription(QStringLiteral("Verifica las reglas y programa cada dispositivo por la red"));
}

void MainWindow::split_four_to_one()
{
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    splitter->setSizes({int(total * 0.8), int(total * 0.2)});
}

void MainWindow::update_title()
{
    const QString name = path ? QFileInfo(*path).fileName() : QStringLiteral("Sin título");
    // "[*]" shows an asterisk only while the document has unsaved changes.
    setWindowTitle(name + QStringLiteral("[*] | Quimbelo Configurador"));
}

void MainWindow::append_console(const QString &text)
{
    QTextCursor end(console->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    console->verticalScrollBar()->setValue(console->verticalScrollBar()->maximum());
}

void MainWindow::printerror(const QString &message)
{
    append_console(message + QLatin1Char('\n'));
}

void MainWindow::clear_console()
{
    console->clear();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == console->viewport() && event->type() == QEvent::MouseButtonDblClick)
        jump_to_console_error(static_cast<QMouseEvent *>(event)->pos());
    return QMainWindow::eventFilter(watched, event);
}

// Double-clicking an error line in the console takes the editor to the line it names.
void MainWindow::jump_to_console_error(const QPoint &viewportPoint)
{
    static const QRegularExpression lineNumber(QStringLiteral("^Error: .*?l\\x{ed}nea\\.? (\\d+) \""));
    const QString text = console->cursorForPosition(viewportPoint).block().text();
    const QRegularExpressionMatch match = lineNumber.match(text);
    if (match.hasMatch())
        editor->mark_error_line(match.captured(1).toInt());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!close_confirmed && !maybe_save()) {
        event->ignore();
        return;
    }
    if (busy()) {
        // The device in progress is programmed to its end; then the window closes.
        close_confirmed = true;
        close_after_upload = true;
        cancel_upload();
        event->ignore();
        return;
    }
    event->accept();
}
