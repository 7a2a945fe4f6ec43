// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: panes, status bar, toolbar, title and the console.
#include "app/window/mainwindow.h"

#include "app/map/mapdock.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "base/terminaltext.h"
#include "language/textlines.h"
#include "base/clock.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QTextBlock>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <utility>

MainWindow::MainWindow(const NetworkSelection::Interfaces &interfaces, QWidget *parent) : QMainWindow(parent)
{
    // The images live in a static library, whose resources must be registered by hand.
    Q_INIT_RESOURCE(resources);
    // Decoding the toolbar's two 512-pixel pictures is a third of the window's own start;
    // it goes on meanwhile on another thread (images, unlike pixmaps, may be made there).
    const int pictureSize = 2 * style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    toolbar_decoding = std::async(std::launch::async, [pictureSize] {
        QVector<QImage> pictures;
        for (const char *path : {":/img/check_icon.png", ":/img/arrow_icon.png"}) {
            QImageReader reader(QString::fromLatin1(path));
            reader.setScaledSize(QSize(pictureSize, pictureSize));
            pictures.append(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return pictures;
    });
    setGeometry(100, 100, 800, 600);
    QRect frame = frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(frame.topLeft());

    create_panes();
    create_status_bar();
    create_map_dock();
    create_upload_states();
    discover_network(interfaces);
    create_menus();
    create_toolbar();
    update_title();
    show();
    split_four_to_one();
    // The icon right after the first paint: decoding the JPEG loads an image plugin, which
    // would hold the window's first appearance for nothing the user can see yet. Every window
    // of the program, the About box and the find windows too, then carries it.
    QTimer::singleShot(0, this, [this] {
        QApplication::setWindowIcon(window_icon());
        setWindowIcon(QApplication::windowIcon());
    });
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
    connect(editor, &RuleEditor::edited, this, [this] {
        if (retry_action)
            update_retry();
        // The console's result speaks of the text before this edit.
        dim_console(true);
    });
    connect(editor, &RuleEditor::zoomed, this, &MainWindow::follow_editor_size);

    console = new QPlainTextEdit;
    console->setMinimumHeight(100);
    console->setFont(fixed);
    console->setReadOnly(true);
    console->setStyleSheet(QStringLiteral("QPlainTextEdit {background-color: black; color: white;}"));
    console->setAccessibleName(QStringLiteral("Consola"));
    console->setAccessibleDescription(QStringLiteral("Mensajes de verificación y de subida"));
    console->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    console->viewport()->installEventFilter(this);
    console->installEventFilter(this);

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
    // Left of the network text: how many lines Verificar would reject, and the warnings.
    diagnostics_label = new QLabel;
    diagnostics_label->setObjectName(QStringLiteral("diagnostics"));
    diagnostics_label->setAccessibleName(QStringLiteral("Errores y avisos"));
    statusBar()->insertWidget(0, diagnostics_label);
    connect(editor, &RuleEditor::diagnosticsChanged, this, &MainWindow::show_diagnostics);
}

void MainWindow::show_diagnostics(int errors, int warnings)
{
    QStringList parts;
    if (errors > 0)
        parts << QString::fromUtf8("\u2716 %1 %2").arg(errors).arg(QLatin1String(errors == 1 ? "error" : "errores"));
    if (warnings > 0)
        parts << QString::fromUtf8("\u25b2 %1 %2").arg(warnings).arg(QLatin1String(warnings == 1 ? "aviso" : "avisos"));
    diagnostics_label->setText(parts.join(QStringLiteral("   ")));
}

void MainWindow::create_toolbar()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Acción"));
    toolbar->setObjectName(QStringLiteral("accion"));
    toolbar->setMovable(false);
    // Words beside the pictures: a pictogram alone says little to a new user.
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar's actions carry no shortcuts; "&Configurar" holds Ctrl+R and Ctrl+U.
    toolbar_verify = toolbar->addAction(QStringLiteral("Verificar"));
    toolbar_verify->setObjectName(QStringLiteral("toolbar_verify"));
    toolbar_verify->setToolTip(QStringLiteral("Verificar las reglas (Ctrl+R)"));
    connect(toolbar_verify, &QAction::triggered, this, &MainWindow::verify_command);
    enable_when_idle(toolbar_verify);
    toolbar_upload = toolbar->addAction(QStringLiteral("Subir"));
    toolbar_upload->setObjectName(QStringLiteral("toolbar_upload"));
    toolbar_upload->setToolTip(QStringLiteral("Verificar y subir las reglas a los dispositivos (Ctrl+U)"));
    connect(toolbar_upload, &QAction::triggered, this, &MainWindow::upload);
    enable_when_idle(toolbar_upload);
    update_toolbar_icons();

    QWidget *checkButton = toolbar->widgetForAction(toolbar_verify);
    checkButton->setAccessibleName(QStringLiteral("Verificar"));
    checkButton->setAccessibleDescription(QStringLiteral("Guarda el documento y verifica sus reglas"));
    QWidget *sendButton = toolbar->widgetForAction(toolbar_upload);
    sendButton->setAccessibleName(QStringLiteral("Subir"));
    sendButton->setAccessibleDescription(QStringLiteral("Verifica las reglas y programa cada dispositivo por la red"));
}

namespace {

// The black pictograms drawn in the palette's text colour, so that they stay legible on a
// dark theme; picture is at twice the size shown.
QIcon tintedIcon(const QImage &picture, const QColor &colour)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image = scale == 2 ? picture
                                  : picture.scaled(picture.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void MainWindow::update_toolbar_icons()
{
    if (!toolbar_verify)
        return;
    if (toolbar_decoding.valid())
        toolbar_pictures = toolbar_decoding.get();
    const QColor ink = palette().color(QPalette::WindowText);
    toolbar_verify->setIcon(tintedIcon(toolbar_pictures.at(0), ink));
    toolbar_upload->setIcon(tintedIcon(toolbar_pictures.at(1), ink));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update_toolbar_icons();
}

// The map of the installation, on the right of the editor, hidden at first. While it is
// shown it follows the text after a short pause in typing.
void MainWindow::create_map_dock()
{
    map_dock = new QDockWidget(QStringLiteral("Mapa de dispositivos"), this);
    map_dock->setObjectName(QStringLiteral("mapa"));
    auto *content = new MapDock;
    map_view = content->mapView();
    map_dock->setWidget(content);
    addDockWidget(Qt::RightDockWidgetArea, map_dock);
    map_dock->hide();

    map_timer = new QTimer(this);
    map_timer->setSingleShot(true);
    map_timer->setInterval(400);
    connect(map_timer, &QTimer::timeout, this, &MainWindow::update_map);
    connect(editor, &RuleEditor::edited, this, [this] {
        if (map_dock->isVisible())
            map_timer->start();
    });
    connect(map_dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            return;
        // Wide enough to read at first; the user may drag it wider or narrower.
        if (!map_dock->property("sized").toBool()) {
            map_dock->setProperty("sized", true);
            resizeDocks({map_dock}, {qMax(320, int(width() * 0.42))}, Qt::Horizontal);
        }
        if (map_opened_pending)
            show_opened_map();
        else
            update_map();
    });
    // The device of the rule under the cursor stands out on the map.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (map_dock->isVisible())
            map_view->followLine(editor->exactText(editor->textCursor().block()));
    });
    connect(map_view, &MapView::deviceChosen, this, &MainWindow::select_rule_line);
    connect(content, &MapDock::ruleChosen, this, &MainWindow::select_rule_line);
    connect(map_view, &MapView::saveFailed, this, &MainWindow::dialog_critical);
}

// The map of the document as it was opened, then, when the text has changed since, the map
// of the text: if that one does not verify, the opened one stays on screen, greyed.
void MainWindow::show_opened_map()
{
    map_opened_pending = false;
    const QString opened = std::exchange(map_opened_text, QString());
    map_view->setNetwork(network);
    map_view->showDocument(opened, map_opened_path);
    if (editor->text() == opened) {
        map_view->followLine(editor->exactText(editor->textCursor().block()));
        return;
    }
    auto made = std::make_shared<QMetaObject::Connection>();
    *made = connect(map_view, &MapView::workingChanged, this, [this, made](bool working) {
        if (working)
            return;
        disconnect(*made);
        update_map();
    });
}

void MainWindow::update_map()
{
    map_timer->stop();
    map_view->setNetwork(network);
    map_view->showText(editor->text());
    map_view->followLine(editor->exactText(editor->textCursor().block()));
}

// A device chosen on the map: its first rule line, selected in the editor.
void MainWindow::select_rule_line(int line)
{
    QTextCursor cursor = editor->cursorAtLine(line);
    if (cursor.isNull())
        return;
    const QString rest = editor->exactText(cursor.block()).mid(cursor.positionInBlock());
    int length = 0;
    while (length < rest.size() && !TextLines::isBreak(rest.at(length)))
        ++length;
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    editor->setFocus(Qt::OtherFocusReason);
}

// The console keeps the editor's text size.
void MainWindow::follow_editor_size()
{
    QFont font = console->font();
    font.setPointSizeF(editor->font().pointSizeF());
    console->setFont(font);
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
    // The title follows every change of the document's file, and so does the map's guard.
    map_view->setDocumentPath(path ? *path : QString());
    update_placeholder();
}

// Quoted rule lines reach the console too: their control and bidirectional characters are
// shown escaped, exactly as qcfc shows them on a terminal, so that a U+202E cannot reverse
// the rest of a message and a U+2029 cannot split one line in two.
void MainWindow::append_console(const QString &text)
{
    QTextCursor end(console->document());
    end.movePosition(QTextCursor::End);
    end.insertText(TerminalText::escape(text, TerminalText::Style::Console));
    console->verticalScrollBar()->setValue(console->verticalScrollBar()->maximum());
}

void MainWindow::printerror(const QString &message)
{
    append_console(message + QLatin1Char('\n'));
}

void MainWindow::clear_console()
{
    console->clear();
    console_error_block = -1;
    dim_console(false);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == console->viewport() && event->type() == QEvent::MouseButtonDblClick)
        jump_to_console_error(static_cast<QMouseEvent *>(event)->pos());
    if (watched == console && console_key(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// With the focus in the console, Ctrl+C and Ctrl+A act on the console; the menu's "Copiar"
// and "Seleccionar todo" keep acting on the editor.
bool MainWindow::console_key(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool copy = key->matches(QKeySequence::Copy);
    const bool selectAll = key->matches(QKeySequence::SelectAll);
    if (!copy && !selectAll)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (copy)
        console->copy();
    else
        console->selectAll();
    return true;
}

// Double-clicking the error line in the console takes the editor to the line it names, as
// the verification result gives it.
void MainWindow::jump_to_console_error(const QPoint &viewportPoint)
{
    if (console_error_block < 0 || console->cursorForPosition(viewportPoint).blockNumber() != console_error_block)
        return;
    editor->markErrorLine(console_error_line);
    editor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::dim_console(bool dimmed)
{
    if (dimmed == console_dimmed)
        return;
    console_dimmed = dimmed;
    console->setStyleSheet(dimmed ? QStringLiteral("QPlainTextEdit {background-color: black; color: #7a7a7a;}")
                                  : QStringLiteral("QPlainTextEdit {background-color: black; color: white;}"));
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
