// SPDX-License-Identifier: GPL-3.0-or-later
// The real window under the offscreen platform: menus, documents, editing aids, network
// choice, verification and upload as a user drives them.
#include "datagramsender.h"
#include "findwindow.h"
#include "mainwindow.h"
#include "ruleeditor.h"

#include <QActionGroup>
#include <QClipboard>
#include <QProgressBar>
#include <QTextBlock>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {

// Stands between an upload and the real network: each message sent becomes one text entry, and
// each call reports success, so the tests read the traffic as a plain list.
class RecordingSender : public DatagramSender
{
public:
    explicit RecordingSender(QStringList *log) : m_log(log) {}
    // Opening only remembers where later messages go and adds nothing to the log, so the log's
    // size counts messages and not connections. The port is ignored.
    bool open(const QHostAddress &address, quint16, QString *) override
    {
        m_address = address.toString();
        return true;
    }
    bool send(const OscMessage &message, QString *) override
    {
        m_log->append(m_address + QLatin1Char(' ') + QString::fromLatin1(message.name()));
        return true;
    }
    void close() override {}

private:
    // Not owned. The list must outlive the sender; TestWindow passes its own member.
    QStringList *m_log;
    QString m_address;
};

// The window with its blocking questions answered from lists.
class TestWindow : public MainWindow
{
public:
    // Each inner list holds the addresses of one interface. The default has a loopback interface
    // and two usable networks, and the menu test relies on that order.
    explicit TestWindow(const NetworkSelection::Interfaces &interfaces = {{"127.0.0.1"}, {"192.168.1.23"}, {"10.0.0.5"}})
        : MainWindow(interfaces)
    {
    }

    // Answers are taken from the front, one for each dialog. An empty list gives an empty path,
    // which is how a cancelled dialog looks to the window.
    QStringList openPaths;
    QStringList savePaths;
    QList<UnsavedAnswer> answers;
    int questions = 0;
    QStringList datagrams;
    // Runs at every pause of an upload, which lets a test inspect the window or act on it while
    // upload() is still on the stack.
    std::function<void()> onPause;

    QString ask_open_path() override { return openPaths.isEmpty() ? QString() : openPaths.takeFirst(); }
    QString ask_save_path() override { return savePaths.isEmpty() ? QString() : savePaths.takeFirst(); }
    UnsavedAnswer ask_unsaved_changes() override
    {
        // The count lets a test prove that a question was or was not asked. A question nobody
        // prepared for is answered with Cancel, so the interrupted action stops.
        ++questions;
        return answers.isEmpty() ? UnsavedAnswer::Cancel : answers.takeFirst();
    }
    // Whatever number of senders the window creates, they append to the same list, so the entries
    // keep the order of sending.
    std::unique_ptr<DatagramSender> create_sender() override { return std::make_unique<RecordingSender>(&datagrams); }
    // The requested time is ignored: nothing sleeps, and an upload runs as fast as its callbacks
    // return.
    void pause_upload(int) override
    {
        if (onPause)
            onPause();
    }
    using MainWindow::UnsavedAnswer;
};

// Qt keeps the "[*]" placeholder in windowTitle() and only resolves it for display. This does the
// same replacement, so "a[*] | b" reads "a* | b" when the window is modified and "a | b" when it
// is not.
QString shownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    return title.replace(QLatin1String("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// Turns a menu into one string per entry so that a whole menu can be compared at once. The
// suffixes come in a fixed order: submenu, shortcut, check state, disabled. A checked entry reads
// "Ajustar texto a la ventana\tAlt+Z [x]".
QStringList describeMenu(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries << "---";
            continue;
        }
        QString entry = action->text();
        if (action->menu())
            entry += " >";
        // toString() gives the portable form by default, so the expected "Ctrl+..." texts do not
        // depend on the platform's own key names.
        if (!action->shortcut().isEmpty())
            entry += "\t" + action->shortcut().toString();
        if (action->isCheckable())
            entry += action->isChecked() ? " [x]" : " [ ]";
        if (!action->isEnabled())
            entry += " (off)";
        entries << entry;
    }
    return entries;
}

// The title must match exactly, including the ampersand of the mnemonic, as in "&Editar". Without
// a match the result is null.
QMenu *menuNamed(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

// Looks only at the direct entries of one menu, which must exist. An entry that opens a submenu is
// returned as its action, and callers reach the submenu through menu(). Callers use the result at
// once, so the text has to match to the letter.
QAction *entry(QMainWindow &window, const QString &menu, const QString &text)
{
    for (QAction *action : menuNamed(window, menu)->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Searches the window's children, so it finds only boxes that have the window as an ancestor.
// Hidden boxes and other kinds of message do not count.
QMessageBox *visibleCriticalBox(QWidget &window)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>()) {
        if (box->isVisible() && box->icon() == QMessageBox::Critical)
            return box;
    }
    return nullptr;
}

// The marker keeps a file that cannot be opened apart from one that is empty, and a failed
// comparison then shows which of the two it was.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opened without text translation, so "\r\n" and invalid bytes reach the disk as given, and any
// former content is cut off. The file closes when the helper returns, before the test reads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The anchor stays at from and the cursor ends at to, which decides where the cursor is after an
// edit. Equal values leave a bare cursor without a selection.
void selectRange(QPlainTextEdit *editor, int from, int to)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Nearly every test builds its own window, so little besides the shared
// temporary folder and the clipboard carries over from one to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void frame();
    void menuBar();
    void titles();
    void saveAs_data();
    void saveAs();
    void saveWithPathIsSilent();
    void failedSaveKeepsPathAndShowsBox();
    void openCrLf();
    void openInvalidBytesKeepsDocument();
    void openArgument();
    void unsavedChanges_data();
    void unsavedChanges();
    void comment_data();
    void comment();
    void findWindows();
    void wrapAndZoom();
    void editMenuActsOnEditor();
    void insertion();
    void about();
    void network();
    void noNetwork();
    void verifyFromToolbar();
    void failedVerifyMarksLine();
    void uploadInWindow();
    void closingDuringUploadFinishesTheDevice();

private:
    // Shared by all tests and deleted with the test object. Each test uses file names of its own
    // here, so none of them finds a file left by another.
    QTemporaryDir m_dir;
};

void TestMainWindow::frame()
{
    TestWindow window;
    QCOMPARE(window.size(), QSize(800, 600));
    QVERIFY(window.console->isReadOnly());
    QCOMPARE(window.console->styleSheet(), QStringLiteral("QPlainTextEdit {background-color: black; color: white;}"));
    QCOMPARE(window.editor->font().pointSize(), 11);
    QCOMPARE(window.statuslabel->font().family(), QStringLiteral("Arial"));
    auto *splitter = window.findChild<QSplitter *>();
    QVERIFY(!splitter->childrenCollapsible());
    // Four fifths and one fifth, where the console's minimum of 100 pixels allows.
    const QList<int> sizes = splitter->sizes();
    // The total is taken from the splitter itself, which leaves out its handle. With a total of
    // 600 the fifth is 120 and counts; with 400 it would be 80, and the minimum of 100 takes its
    // place.
    const int total = sizes.at(0) + sizes.at(1);
    QCOMPARE(sizes.at(1), qMax(100, int(total * 0.2)));
    QCOMPARE(window.editor->minimumHeight(), 100);
    auto *toolbar = window.findChild<QToolBar *>();
    QCOMPARE(toolbar->windowTitle(), QStringLiteral("Acción"));
    QVERIFY(!toolbar->isMovable());
    QCOMPARE(toolbar->actions().size(), 2);
    QCOMPARE(toolbar->actions().at(0)->text(), QStringLiteral("Verificar"));
    QCOMPARE(toolbar->actions().at(1)->text(), QStringLiteral("Subir"));
    // The menu entries of the same name carry Ctrl+R and Ctrl+U. If the toolbar's separate actions
    // had the same keys, Qt would see an ambiguous shortcut and trigger neither.
    QVERIFY(toolbar->actions().at(0)->shortcut().isEmpty());
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!toolbar->actions().at(0)->icon().isNull());

    // Printing to the console brings the view back to the last line.
    for (int i = 0; i < 200; ++i)
        window.printerror(QString::number(i));
    // The two hundred lines above give the scroll bar a range, and going to the top makes the
    // check real: without both, the view could be at its maximum without any scrolling.
    window.console->verticalScrollBar()->setValue(0);
    window.printerror(QStringLiteral("fin"));
    QCOMPARE(window.console->verticalScrollBar()->value(), window.console->verticalScrollBar()->maximum());
}

void TestMainWindow::menuBar()
{
    TestWindow window;
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, QStringList({"&Archivo", "&Editar", "&Configurar", "&Sensores", "&Acciones", "&Acerca"}));

    // The map is sorted by key and says nothing about the order of the menus, which is why the
    // titles are compared separately above. The states are those of a fresh window: nothing to
    // undo or redo, and wrapping switched on.
    const QMap<QString, QStringList> expected = {
        {"&Archivo", {"Nuevo\tCtrl+N", "Abrir\tCtrl+O", "---", "Guardar\tCtrl+S", "Guardar como...\tCtrl+Shift+S", "---",
                      "Imprimir\tCtrl+P", "---", "Cerrar\tCtrl+Q"}},
        {"&Editar", {"Deshacer\tCtrl+Z (off)", "Rehacer\tCtrl+Y (off)", "---", "Cortar\tCtrl+X", "Copiar\tCtrl+C",
                     "Pegar\tCtrl+V", "---", "Comentar/Descomentar\tCtrl+/", "---", "Seleccionar todo\tCtrl+A",
                     "Buscar\tCtrl+F", "Ajustar texto a la ventana\tAlt+Z [x]", "---",
                     QString::fromUtf8("Aumentar tamaño de texto\tCtrl++"), QString::fromUtf8("Reducir tamaño de texto\tCtrl+-")}},
        {"&Configurar", {"Verificar\tCtrl+R", "Subir\tCtrl+U", "---", QString::fromUtf8("Dirección IP (Red) >")}},
        {"&Sensores", {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "---", "ax", "ay", "az", "---", "gx", "gy", "gz", "---",
                       "rx", "ry", "rz"}},
        {"&Acciones", {"Reproducir", "Pausar", "Detener", "Reanudar", "EQ", "Vol", "ReproDetener", "ReproReanudar",
                       "ReproTactil", "ReproBarrido", "---", "Onda1", "Frec1", "Vol1", "---", "Onda2", "Frec2", "Vol2",
                       "---", "Onda3", "Frec3", "Vol3", "---", "VolRuido"}},
        {"&Acerca", {"Acerca de Quimbelo Configurador..."}},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(describeMenu(menuNamed(window, it.key())), it.value());
    // The loopback address is left out and the first remaining one is checked. The network in
    // parentheses is the address with its last number set to 0.
    QCOMPARE(describeMenu(entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()),
             QStringList({"192.168.1.23 (192.168.1.0) [x]", "10.0.0.5 (10.0.0.0) [ ]"}));
}

void TestMainWindow::titles()
{
    TestWindow window;
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título | Quimbelo Configurador"));
    window.editor->insertPlainText("5->t1:7\n");
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título* | Quimbelo Configurador"));
    // Saves without a dialog. The title must then show the bare file name, not the full path, and
    // lose its asterisk until the next edit.
    QVERIFY(window._save_to_path(m_dir.filePath("luces.qcf")));
    QCOMPARE(shownTitle(window), QStringLiteral("luces.qcf | Quimbelo Configurador"));
    window.editor->insertPlainText("x");
    QCOMPARE(shownTitle(window), QStringLiteral("luces.qcf* | Quimbelo Configurador"));
}

// The suffix is added unless the name already ends in exactly ".qcf". Since "reglas.QCF" fails
// that comparison, it becomes "reglas.QCF.qcf".
void TestMainWindow::saveAs_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("extension added") << "reglas" << "reglas.qcf";
    QTest::newRow("extension is case-sensitive") << "reglas.QCF" << "reglas.QCF.qcf";
    QTest::newRow("extension kept") << "otras.qcf" << "otras.qcf";
}

void TestMainWindow::saveAs()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    // Every row has its own folder, with just the old file in it, so the bytes read back can only
    // come from this row's save.
    QTemporaryDir dir;
    writeFile(dir.filePath(written), "viejo\n"); // overwritten without a question of ours
    TestWindow window;
    window.editor->setPlainText("5->t1:7\n");
    // Only one path is queued. The second file_saveas() below finds the list empty, and that is
    // the cancelled dialog.
    window.savePaths << dir.filePath(chosen);
    QVERIFY(window.file_saveas());
    QCOMPARE(fileBytes(dir.filePath(written)), QByteArray("5->t1:7\n"));
    QCOMPARE(*window.path, dir.filePath(written));
    QCOMPARE(window.console->toPlainText(), "Archivo guardado como " + written + ".\n");
    QCOMPARE(shownTitle(window), written + " | Quimbelo Configurador");

    // A cancelled dialog changes nothing.
    QVERIFY(!window.file_saveas());
    QCOMPARE(*window.path, dir.filePath(written));
}

void TestMainWindow::saveWithPathIsSilent()
{
    TestWindow window;
    // The first save has no path yet, so it goes through the dialog and gains the suffix. The
    // second must write to that path directly: the queue is empty by then, and another dialog
    // would count as cancelled and make file_save() fail.
    window.savePaths << m_dir.filePath("silencio");
    window.editor->setPlainText("a b\n");
    QVERIFY(window.file_save());
    window.printerror("marca");
    const QString console = window.console->toPlainText();
    // Setting the text leaves the cursor at the start, so it has to move before the insertion. The
    // expected bytes end without a line break, which shows that saving adds none.
    window.editor->moveCursor(QTextCursor::End);
    window.editor->insertPlainText("5->t1:7");
    QVERIFY(window.file_save());
    QCOMPARE(window.console->toPlainText(), console);
    QCOMPARE(fileBytes(m_dir.filePath("silencio.qcf")), QByteArray("a b\n5->t1:7"));
}

void TestMainWindow::failedSaveKeepsPathAndShowsBox()
{
    TestWindow window;
    window.editor->setPlainText("x y");
    // The parent folders do not exist, so the file cannot be created. The box must name the path
    // with ".qcf" added, the one that was really tried.
    window.savePaths << m_dir.filePath("no/such/folder/reglas");
    QVERIFY(!window.file_saveas());
    QVERIFY(!window.path);
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains("no/such/folder/reglas.qcf"), qPrintable(box->text()));
    // A modal box run with its own event loop would hold up this test; this one is merely shown,
    // and file_saveas() has already returned false.
    QVERIFY(!box->isModal());
    QCOMPARE(window.console->toPlainText(), QString());
}

void TestMainWindow::openCrLf()
{
    const QString file = m_dir.filePath("windows.qcf");
    writeFile(file, "5->t1:7\r\n# hola\r\n");
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("5->t1:7\n# hola\n"));
    QCOMPARE(window.console->toPlainText(), QStringLiteral("Archivo windows.qcf cargado.\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("windows.qcf | Quimbelo Configurador"));
    QVERIFY(window.file_save());
    // Line endings are normalized on loading and not restored, so saving a file with "\r\n"
    // rewrites it with "\n" alone.
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n# hola\n"));
}

void TestMainWindow::openInvalidBytesKeepsDocument()
{
    const QString file = m_dir.filePath("binario.qcf");
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The whole file has to be refused, even
    // though its first line is readable.
    writeFile(file, "5->t1:7\n\xff\xfe\n");
    TestWindow window;
    window.editor->setPlainText("mi texto");
    // With an unmodified document no question about unsaved changes comes up. With no answer
    // queued, such a question would be answered with Cancel.
    window.editor->document()->setModified(false);
    window.printerror("consola");
    window.openPaths << file;
    window.file_open();
    QVERIFY(visibleCriticalBox(window));
    QVERIFY(visibleCriticalBox(window)->text().contains("binario.qcf"));
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("mi texto"));
    QCOMPARE(window.console->toPlainText(), QStringLiteral("consola\n"));
    // A path taken from the refused file would make the next plain save overwrite that file with
    // the old text.
    QVERIFY(!window.path);
}

void TestMainWindow::openArgument()
{
    const QString file = m_dir.filePath("argumento.qcf");
    writeFile(file, "5->t1:7\n");
    TestWindow window;
    window.open_arguments({file});
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("5->t1:7\n"));
    TestWindow unreadable;
    // A file that cannot be read leaves a usable empty window with no path, along with the error
    // box.
    unreadable.open_arguments({m_dir.filePath("no-existe.qcf")});
    QVERIFY(visibleCriticalBox(unreadable));
    QCOMPARE(unreadable.editor->toPlainText(), QString());
    QVERIFY(!unreadable.path);
}

// The last column tells whether the interrupted action proceeds. Choosing to save and then
// cancelling the file dialog saves nothing, so it has to stop the action just as Cancel does. The
// answers travel as int and are cast back in the test.
void TestMainWindow::unsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savePathGiven");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Guardar") << int(TestWindow::UnsavedAnswer::Save) << true << true;
    QTest::newRow("Guardar, then save dialog cancelled") << int(TestWindow::UnsavedAnswer::Save) << false << false;
    QTest::newRow("Descartar") << int(TestWindow::UnsavedAnswer::Discard) << false << true;
    QTest::newRow("Cancelar") << int(TestWindow::UnsavedAnswer::Cancel) << false << false;
}

void TestMainWindow::unsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, savePathGiven);
    QFETCH(bool, goesOn);
    // The name contains both row values, so no two rows share a file and a saved result cannot
    // come from an earlier row.
    const QString file = m_dir.filePath(QString("cambios-%1-%2.qcf").arg(answer).arg(savePathGiven));

    // Nuevo.
    TestWindow window;
    // Typing into the document marks it as modified; without that, file_new() would have nothing
    // to ask about.
    window.editor->insertPlainText("5->t1:7");
    window.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        window.savePaths << file;
    window.file_new();
    QCOMPARE(window.questions, 1);
    // The new document is empty, so an empty editor means the action went on, and the remaining
    // text means it was stopped.
    QCOMPARE(window.editor->toPlainText().isEmpty(), goesOn);
    if (savePathGiven)
        QCOMPARE(fileBytes(file), QByteArray("5->t1:7"));

    // Closing the window.
    TestWindow closing;
    closing.editor->insertPlainText("a b");
    closing.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        closing.savePaths << file;
    // close() returns whether the window accepted the close event, so a refused close is visible
    // here as false.
    QCOMPARE(closing.close(), goesOn);

    // Without changes nothing is asked.
    TestWindow clean;
    clean.file_new();
    // The empty path plays a cancelled open dialog: file_open() gets as far as the dialog without
    // asking about changes, then loads nothing.
    clean.openPaths << QString();
    clean.file_open();
    QCOMPARE(clean.questions, 0);
    QVERIFY(clean.close());
}

// Each line the selection touches is toggled on its own: "#" is removed where present and inserted
// where not. The first line is tested at the selection's start, later ones at their beginning, so
// starting at 2 in "5->t1:7" gives "5-#>t1:7". The cursor lands at the old end plus the marks
// added minus those removed: 4 + 3 = 7 in the row with the empty line, 20 + 1 - 1 = 20 in the
// mixed one. A line whose start is just the selection's end is left alone.
void TestMainWindow::comment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorAt");
    QTest::newRow("mixed lines flip") << "5->t1:7\n#3<-t1:5@Vol" << 0 << 20 << "#5->t1:7\n3<-t1:5@Vol" << 20;
    QTest::newRow("mid-line start") << "5->t1:7\nabc" << 2 << 7 << "5-#>t1:7\nabc" << 8;
    QTest::newRow("empty line gains a mark") << "a\n\nb" << 0 << 4 << "#a\n#\n#b" << 7;
    QTest::newRow("selection ending at a line start") << "a\nb" << 0 << 2 << "#a\nb" << 3;
    QTest::newRow("no selection changes nothing") << "5->t1:7" << 3 << 3 << "5->t1:7" << 3;
}

void TestMainWindow::comment()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, result);
    QFETCH(int, cursorAt);
    TestWindow window;
    window.editor->setPlainText(text);
    // The range has to be set after the text, because setting the text resets the cursor.
    selectRange(window.editor, from, to);
    entry(window, "&Editar", "Comentar/Descomentar")->trigger();
    QCOMPARE(window.editor->toPlainText(), result);
    QVERIFY(!window.editor->textCursor().hasSelection());
    QCOMPARE(window.editor->textCursor().position(), cursorAt);
}

void TestMainWindow::findWindows()
{
    TestWindow window;
    window.editor->setPlainText("3<-t1:5@Vol\n4<-t1:5@vol\n");
    FindWindow *first = window.create_find_window();
    // Both windows search the same editor and move its one selection, but each keeps its own
    // message, as the checks on the two labels show.
    FindWindow *second = window.create_find_window();
    QCOMPARE(first->windowTitle(), QStringLiteral("Buscar texto"));
    QCOMPARE(first->message_label->styleSheet(), QStringLiteral("color: red"));

    const auto search = [](FindWindow *find, const QString &text) {
        find->field->setText(text);
        find->button->click();
    };
    search(first, "VOL");
    // "3<-t1:5@" is 8 characters long, so the first match starts at 8. The first line takes 12
    // with its line break, which puts the second match at 12 + 8 = 20. Upper case in the search
    // finds both spellings.
    QCOMPARE(window.editor->textCursor().selectionStart(), 8);
    search(first, "VOL");
    QCOMPARE(window.editor->textCursor().selectionStart(), 20);
    search(first, "VOL"); // wraps to the first match
    QCOMPARE(window.editor->textCursor().selectionStart(), 8);
    QCOMPARE(first->message_label->text(), QString());

    search(second, "zz");
    QCOMPARE(second->message_label->text(), QStringLiteral("'zz' no encontrado."));
    QCOMPARE(first->message_label->text(), QString());
    // An empty search text counts as not found and gets the message, instead of matching at the
    // cursor.
    search(first, "");
    QCOMPARE(first->message_label->text(), QStringLiteral("'' no encontrado."));

    // The only match, already selected, is selected again without a message.
    window.editor->setPlainText("solo una vez");
    search(second, "una");
    search(second, "una");
    QCOMPARE(window.editor->textCursor().selectedText(), QStringLiteral("una"));
    QCOMPARE(second->message_label->text(), QString());
}

void TestMainWindow::wrapAndZoom()
{
    TestWindow window;
    QAction *wrap = entry(window, "&Editar", "Ajustar texto a la ventana");
    QCOMPARE(window.editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    wrap->trigger();
    QCOMPARE(window.editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!wrap->isChecked());
    // Calling the method directly must move the check mark too, so that menu and editor agree
    // whichever way the mode was changed.
    window.edit_toggle_wrap();
    QCOMPARE(window.editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(wrap->isChecked());

    const int size = window.editor->font().pointSize();
    entry(window, "&Editar", QString::fromUtf8("Aumentar tamaño de texto"))->trigger();
    QCOMPARE(window.editor->font().pointSize(), size + 1);
    entry(window, "&Editar", QString::fromUtf8("Reducir tamaño de texto"))->trigger();
    // Each step is one point: one up and two down end one below the starting size. The console's
    // font stays at its own 11 points.
    entry(window, "&Editar", QString::fromUtf8("Reducir tamaño de texto"))->trigger();
    QCOMPARE(window.editor->font().pointSize(), size - 1);
    QCOMPARE(window.console->font().pointSize(), 11);
}

void TestMainWindow::editMenuActsOnEditor()
{
    TestWindow window;
    window.editor->setPlainText("editor");
    selectRange(window.editor, 0, 3);
    window.console->setPlainText("consola");
    window.console->selectAll();
    // The console has both the focus and a selection, so these entries would act on it if they
    // followed the focus. Copying must still take "edi", the first three characters of the editor.
    window.console->setFocus();
    entry(window, "&Editar", "Copiar")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("edi"));
    entry(window, "&Editar", "Seleccionar todo")->trigger();
    entry(window, "&Editar", "Cortar")->trigger();
    QCOMPARE(window.editor->toPlainText(), QString());
    QCOMPARE(window.console->toPlainText(), QStringLiteral("consola"));
    entry(window, "&Editar", "Deshacer")->trigger();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("editor"));
}

void TestMainWindow::insertion()
{
    TestWindow window;
    window.editor->setPlainText("7<-t1:5@");
    window.editor->moveCursor(QTextCursor::End);
    entry(window, "&Acciones", "Vol")->trigger();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("7<-t1:5@Vol[]"));
    // The typed text falls between the brackets only if inserting "Vol" left the cursor inside
    // "[]". "Detener" below comes without brackets.
    QTest::keyClicks(window.editor, "10,100");
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("7<-t1:5@Vol[10,100]"));

    window.editor->setPlainText("7<-t1:5@");
    window.editor->moveCursor(QTextCursor::End);
    entry(window, "&Acciones", "Detener")->trigger();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("7<-t1:5@Detener"));

    window.editor->setPlainText("5->t1:7");
    // The range from 3 to 5 covers "t1", which the inserted "ax" replaces. The cursor ends right
    // after it, at 3 + 2 = 5.
    selectRange(window.editor, 3, 5);
    entry(window, "&Sensores", "ax")->trigger();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("5->ax:7"));
    QCOMPARE(window.editor->textCursor().position(), 5);
}

void TestMainWindow::about()
{
    TestWindow window;
    QString title;
    QString text;
    // The box blocks inside trigger() until it is closed, so its reader has to be queued
    // beforehand. It fires in the box's own event loop, copies the texts and then accepts, which
    // lets trigger() return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a modal box the two strings stay empty, and the comparisons after the trigger
        // fail.
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QVERIFY(box->parent() == nullptr);
        box->accept();
    });
    entry(window, "&Acerca", "Acerca de Quimbelo Configurador...")->trigger();
    QCOMPARE(title, QStringLiteral("Acerca de Quimbelo Configurador"));
    QVERIFY(text.startsWith(QStringLiteral("Quimbelo Configurador\n")));
}

void TestMainWindow::network()
{
    // Of these interfaces the loopback one is dropped, the one with two addresses gives only its
    // first, and the one with none is skipped. Two choices remain, and the first is selected.
    TestWindow window({{"127.0.0.1"}, {"192.168.1.23", "192.168.9.9"}, {}, {"172.16.5.4"}});
    QCOMPARE(window.ips, QStringList({"192.168.1.23", "172.16.5.4"}));
    QCOMPARE(window.iplocal, QStringLiteral("192.168.1.23"));
    QCOMPARE(window.network, QStringLiteral("192.168.1."));
    QCOMPARE(window.statuslabel->text(), QStringLiteral("RED 192.168.1.0   IP 192.168.1.23    "));
    QCOMPARE(window.ip_action.size(), 2);
    QVERIFY(window.ip_action.at(0)->actionGroup()->isExclusive());

    window.ip_action.at(1)->trigger();
    QCOMPARE(window.network, QStringLiteral("172.16.5."));
    QCOMPARE(window.iplocal, QStringLiteral("172.16.5.4"));
    QCOMPARE(window.statuslabel->text(), QStringLiteral("RED 172.16.5.0   IP 172.16.5.4    "));
    QVERIFY(!window.ip_action.at(0)->isChecked());

    // Uploads address the chosen network.
    window.editor->setPlainText("7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("red");
    window.upload();
    QCOMPARE(window.datagrams.first(), QStringLiteral("172.16.5.7 /initprog"));
}

void TestMainWindow::noNetwork()
{
    TestWindow window({{"127.0.0.1"}});
    QCOMPARE(window.statuslabel->text(), QStringLiteral("Sin red local"));
    QCOMPARE(describeMenu(entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()),
             QStringList({"(sin direcciones) (off)"}));
    window.editor->setPlainText("7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("sinred");
    // The missing network stops the upload only after the document has been verified, so the
    // console shows a successful pass followed by the error, and nothing is sent.
    window.upload();
    QCOMPARE(window.console->toPlainText(),
             QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"));
    QVERIFY(window.datagrams.isEmpty());
}

void TestMainWindow::verifyFromToolbar()
{
    TestWindow window;
    window.editor->setPlainText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n");
    window.savePaths << m_dir.filePath("verificar");
    // Position 0 is the toolbar's own "Verificar" action, separate from the menu entry used in the
    // second half of the test.
    window.findChild<QToolBar *>()->actions().at(0)->trigger();
    QCOMPARE(window.console->toPlainText(), QStringLiteral("Analizando...\nVerificado... OK.\n"));
    // Verifying saved the document first.
    QCOMPARE(fileBytes(m_dir.filePath("verificar.qcf")), QByteArray("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n"));

    // With the save dialog cancelled the pass still runs on the editor's text.
    TestWindow unsaved;
    unsaved.editor->setPlainText("");
    entry(unsaved, "&Configurar", "Verificar")->trigger();
    QCOMPARE(unsaved.console->toPlainText(), QString::fromUtf8("Analizando...\nError: archivo vacío.\n"));
}

void TestMainWindow::failedVerifyMarksLine()
{
    TestWindow window;
    // The third line names the sensor t9, while the sensor menu stops at t7. Comment lines count
    // towards the number in the message.
    window.editor->setPlainText("# uno\n5->t1:7\n3<-t9:5@Vol\n9->t1:3\n");
    window.savePaths << m_dir.filePath("marcar");
    window.verify();
    QCOMPARE(window.console->toPlainText(),
             QString::fromUtf8("Analizando...\nError: el sensor no es válido. En la línea 3 \"3<-t9:5@Vol\"\n"));
    QCOMPARE(window.editor->textCursor().blockNumber(), 2);
    QCOMPARE(window.editor->textCursor().positionInBlock(), 0);
    QVERIFY(window.editor->has_error_mark());
    // Any edit is enough to remove the mark. The letter goes in at the start of the faulty line
    // and leaves the line's number unchanged.
    QTest::keyClick(window.editor, Qt::Key_X);
    QVERIFY(!window.editor->has_error_mark());

    // Double-clicking the error in the console goes to the line again.
    window.editor->moveCursor(QTextCursor::Start);
    // Console block 0 is "Analizando..." and block 1 the error. cursorRect() gives viewport
    // coordinates, so the double click has to go to the viewport and not to the console widget.
    const QPoint errorLine = window.console->cursorRect(QTextCursor(window.console->document()->findBlockByNumber(1))).center();
    QTest::mouseDClick(window.console->viewport(), Qt::LeftButton, Qt::NoModifier, errorLine);
    QCOMPARE(window.editor->textCursor().blockNumber(), 2);
    QVERIFY(window.editor->has_error_mark());
}

void TestMainWindow::uploadInWindow()
{
    TestWindow window({{"127.0.0.2"}, {"10.9.9.9"}});
    window.editor->setPlainText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");
    window.savePaths << m_dir.filePath("subir");
    QStringList disabled;
    bool progressShown = false;
    window.onPause = [&] {
        // Choosing another network half-way changes nothing in the upload that runs.
        if (window.datagrams.size() == 2)
            window.ip_action.at(1)->trigger();
        // Cleared at each pause, so what remains after the upload is the state at the last one.
        disabled.clear();
        for (QAction *action : window.findChildren<QAction *>()) {
            if (!action->isEnabled() && !action->text().isEmpty())
                disabled << action->text();
        }
        auto *progress = window.statusBar()->findChild<QProgressBar *>();
        progressShown = progress && progress->isVisible() && progress->maximum() == 12;
    };
    window.findChild<QToolBar *>()->actions().at(1)->trigger();
    // "Verificar" and "Subir" exist in both the menu and the toolbar and would appear twice, and
    // the order of children is of no interest here. "Deshacer" and "Rehacer" are in the list
    // because setting the text left no edit history; "Guardar" stays enabled.
    disabled.sort();
    disabled.removeDuplicates();
    QCOMPARE(disabled, QStringList({"Abrir", "Deshacer", "Guardar como...", "Nuevo", "Rehacer", "Subir", "Verificar"}));
    QVERIFY(progressShown);
    QVERIFY(!window.statusBar()->findChild<QProgressBar *>()->isVisible());
    QVERIFY(entry(window, "&Configurar", "Subir")->isEnabled());
    QCOMPARE(window.datagrams.size(), 12);
    // Devices 5, 7 and 9 take four messages each, 12 in all, which is also the progress bar's
    // maximum. Index 4 therefore opens device 7, and index 11 closes device 9.
    QCOMPARE(window.datagrams.at(4), QStringLiteral("127.0.0.7 /initprog"));
    QCOMPARE(window.datagrams.at(11), QStringLiteral("127.0.0.9 /endprog"));
    QCOMPARE(window.network, QStringLiteral("10.9.9."));
    QVERIFY(window.console->toPlainText().endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
    QVERIFY(window.console->toPlainText().contains(QStringLiteral("\n5: 127.0.0.5\n")));
}

void TestMainWindow::closingDuringUploadFinishesTheDevice()
{
    auto *window = new TestWindow({{"10.0.0.5"}});
    // The window deletes itself once closed, so it must live on the heap, and the QPointer shows
    // when it is gone.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TestWindow> alive(window);
    window->editor->setPlainText("5->t1:7\n7<-t1:5@Vol\n");
    window->savePaths << m_dir.filePath("cerrar");
    QStringList *datagrams = &window->datagrams;
    QStringList seen;
    window->onPause = [window, &seen, datagrams] {
        // Copied at each pause because the list belongs to the window, which may no longer exist
        // when upload() returns.
        seen = *datagrams;
        // The close comes right after the first message to device 5. That device must still get
        // its remaining three messages up to /endprog, while device 7 gets none.
        if (seen.size() == 1)
            window->close();
    };
    window->upload();
    QCOMPARE(seen, QStringList({"10.0.0.5 /initprog", "10.0.0.5 /send", "10.0.0.5 /commit", "10.0.0.5 /endprog"}));
    QVERIFY(alive.isNull() || !alive->isVisible());
    // The deletion may be deferred to the event loop, so this keeps processing events until the
    // pointer becomes null or the wait times out.
    QTRY_VERIFY(alive.isNull());
}

// Provides main() with an application object and runs the slots. The include after it is needed
// because a class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
