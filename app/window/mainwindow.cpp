// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame: panes, status bar, toolbar, title and the console.
#include "app/window/mainwindow.h"

#include "app/editor/ruleeditor.h"
#include "app/window/consolepane.h"
#include "app/window/hintbar.h"
#include "app/window/mapdockhost.h"
#include "app/window/mappluginloader.h"
#include "app/window/networkchoice.h"
#include "app/window/toolbarpictures.h"
#include "app/window/uploadcontroller.h"
#include "app/window/virtualdeviceshost.h"
#include "app/window/windowicon.h"
#include "base/filename.h"
#include "base/pausetimer.h"
#include "language/linewalker.h"
#include "base/clock.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QTextBlock>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

MainWindow::MainWindow(const NetworkSelection::Interfaces &interfaces, const TimeSource &time, QWidget *parent)
    : QMainWindow(parent), m_time(time)
{
    // The images live in a static library, whose resources must be registered by hand: the
    // resource files' and the toolbar's pictures pre-sized by the build.
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(presized);
    m_toolbarPictures = std::make_unique<ToolbarPictures>(style()->pixelMetric(QStyle::PM_ToolBarIconSize));
    setGeometry(100, 100, 800, 600);
    QRect frame = frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    move(frame.topLeft());

    create_panes();
    create_disk_watch();
    create_status_bar();
    create_map_dock();
    create_upload_states();
    m_networkChoice = new NetworkChoice(interfaces, this);
    follow_network();
    create_menus();
    create_toolbar();
    update_title();
    show();
    split_four_to_one();
}

// The icon right after the first paint: decoding it would hold the window's first
// appearance for nothing the user can see yet, and a timer started in the constructor runs
// before that paint, which waits for the window system's expose. Every window of the
// program, the About box and the find windows too, then carries it.
void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
        QApplication::setWindowIcon(window_icon());
        setWindowIcon(QApplication::windowIcon());
    });
}

MainWindow::~MainWindow() = default;

QIcon MainWindow::window_icon()
{
    return WindowIcon::icon();
}

void MainWindow::create_panes()
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(11);

    m_editor = new RuleEditor(m_time);
    m_editor->setMinimumHeight(100);
    m_editor->setFont(fixed);
    m_editor->setAccessibleName(QStringLiteral("Reglas"));
    m_editor->setAccessibleDescription(QStringLiteral("Texto de reglas de envío y recepción del documento"));
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(m_editor, &RuleEditor::edited, this, [this] {
        if (m_retryAction)
            update_retry();
        // The console's result speaks of the text before this edit, and so does its hint.
        m_console->setDimmed(true);
        if (m_hintBar)
            m_hintBar->setStale(true);
    });
    connect(m_editor, &RuleEditor::zoomed, this, &MainWindow::follow_editor_size);

    m_console = new ConsolePane(fixed);
    connect(m_console, &ConsolePane::errorLineChosen, this, &MainWindow::go_to_error_line);

    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_editor);
    m_splitter->addWidget(m_console);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_splitter);
    setCentralWidget(central);
}

QPlainTextEdit *MainWindow::console() const
{
    return m_console;
}

void MainWindow::create_status_bar()
{
    statusBar()->setSizeGripEnabled(false);
    m_statusLabel = new QLabel;
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusLabel->setFont(QFont(QStringLiteral("Arial"), 9));
    statusBar()->addWidget(m_statusLabel, 1);
    // Left of the network text: how many lines Verificar would reject, and the warnings.
    m_diagnosticsLabel = new QLabel;
    m_diagnosticsLabel->setObjectName(QStringLiteral("diagnostics"));
    m_diagnosticsLabel->setAccessibleName(QStringLiteral("Errores y avisos"));
    statusBar()->insertWidget(0, m_diagnosticsLabel);
    connect(m_editor, &RuleEditor::diagnosticsChanged, this, &MainWindow::show_diagnostics);
}

void MainWindow::show_diagnostics(int errors, int warnings)
{
    QStringList parts;
    if (errors > 0)
        parts << QString::fromUtf8("\u2716 %1 %2").arg(errors).arg(QLatin1String(errors == 1 ? "error" : "errores"));
    if (warnings > 0)
        parts << QString::fromUtf8("\u25b2 %1 %2").arg(warnings).arg(QLatin1String(warnings == 1 ? "aviso" : "avisos"));
    m_diagnosticsLabel->setText(parts.join(QStringLiteral("   ")));
}

// The toolbar shows the menu's own "Verificar" and "Subir": one action per command, so that
// both follow the busy state together and Ctrl+R and Ctrl+U belong to one action each.
void MainWindow::create_toolbar()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Acción"));
    toolbar->setObjectName(QStringLiteral("accion"));
    toolbar->setMovable(false);
    // Words beside the pictures: a pictogram alone says little to a new user.
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addAction(m_verifyAction);
    toolbar->addAction(m_uploadAction);
    m_verifyAction->setToolTip(QStringLiteral("Verificar las reglas (Ctrl+R)"));
    m_uploadAction->setToolTip(QStringLiteral("Verificar y subir las reglas a los dispositivos (Ctrl+U)"));
    m_verifyButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(m_verifyAction));
    m_uploadButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(m_uploadAction));
    // The pictures are the buttons', not the actions': a menu makes room for pictures as soon
    // as one of its actions has one, even one it does not show, and "&Configurar" stays as
    // wide as its words. A button takes its action's icon again whenever the action changes
    // (each change of busy), so its picture is put back right after.
    update_toolbar_icons();
    for (QAction *action : {m_verifyAction, m_uploadAction})
        connect(action, &QAction::changed, this, &MainWindow::show_toolbar_icons);

    m_verifyButton->setAccessibleName(QStringLiteral("Verificar"));
    m_verifyButton->setAccessibleDescription(QStringLiteral("Guarda el documento y verifica sus reglas"));
    m_uploadButton->setAccessibleName(QStringLiteral("Subir"));
    m_uploadButton->setAccessibleDescription(
        QStringLiteral("Verifica las reglas y programa cada dispositivo por la red"));
}

void MainWindow::update_toolbar_icons()
{
    if (!m_verifyButton)
        return;
    m_toolbarIcons = m_toolbarPictures->inInk(palette().color(QPalette::WindowText));
    show_toolbar_icons();
}

void MainWindow::show_toolbar_icons()
{
    m_verifyButton->setIcon(m_toolbarIcons.at(0));
    m_uploadButton->setIcon(m_toolbarIcons.at(1));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update_toolbar_icons();
}

void MainWindow::create_map_dock()
{
    m_map = new MapDockHost(
        this, m_editor, m_time, [this](QString *error) { return load_map(error); }, [this] { return network(); });
    connect(m_map, &MapDockHost::ruleChosen, this, &MainWindow::select_rule_line);
    connect(m_map, &MapDockHost::failed, this, &MainWindow::dialog_critical);
}

const MapPanelFactory *MainWindow::load_map(QString *error)
{
    return MapPluginLoader::factory(error);
}

// A device chosen on the map: its first rule line, selected in the editor.
void MainWindow::select_rule_line(int line)
{
    QTextCursor cursor = m_editor->cursorAtLine(line);
    if (cursor.isNull())
        return;
    const int start = cursor.positionInBlock();
    const int end = int(LineWalker::lineEnd(m_editor->exactText(cursor.block()), start));
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, end - start);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
    m_editor->setFocus(Qt::OtherFocusReason);
}

// The console keeps the editor's text size.
void MainWindow::follow_editor_size()
{
    QFont font = m_console->font();
    font.setPointSizeF(m_editor->font().pointSizeF());
    m_console->setFont(font);
}

void MainWindow::split_four_to_one()
{
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    m_splitter->setSizes({int(total * 0.8), int(total * 0.2)});
}

void MainWindow::update_title()
{
    const QString name = m_path ? FileName::shown(QFileInfo(*m_path).fileName()) : QStringLiteral("Sin título");
    // "[*]" shows an asterisk only while the document has unsaved changes.
    setWindowTitle(name + QStringLiteral("[*] | Quimbelo Configurador"));
    // The title follows every change of the document's file, and so does the map's guard.
    m_map->setDocumentPath(m_path ? *m_path : QString());
    update_placeholder();
}

void MainWindow::printerror(const QString &message)
{
    m_console->appendLine(message);
}

// Double-clicking the error line in the console takes the editor to the faulty part of the
// line it names, as the verification result gives it.
void MainWindow::go_to_error_line(int line, int column)
{
    m_editor->markErrorLine(line, column);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeConfirmed && !maybe_save()) {
        event->ignore();
        return;
    }
    if (m_upload->isRunning()) {
        // The answer closes the window or withdraws the close; the upload goes on meanwhile.
        m_closeConfirmed = true;
        ask_stop_to_close();
        event->ignore();
        return;
    }
    if (busy()) {
        // A question of Subir is open in front of the window (its file name, its devices): it
        // is answered first.
        m_closeConfirmed = false;
        event->ignore();
        return;
    }
    // No device of this window goes on listening once it has gone.
    if (m_virtual)
        m_virtual->stop();
    event->accept();
}
