// SPDX-License-Identifier: GPL-3.0-or-later
// The "&Editar", "&Sensores" and "&Acciones" menus acting on the rule editor.
#include "testwindow.h"

#include "app/window/findwindow.h"
#include "app/editor/ruleeditor.h"
#include "app/editor/tiptext.h"
#include "language/rulehover.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The explicit length of 1 lets U+0000 through: without it fromUcs4 takes the array as ended by a
// zero, and the NUL row would be an empty string. A code point above U+FFFF, such as U+F0000,
// comes back as a surrogate pair, so the result's size() is 2.
QString character(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

// The characters a QTextDocument turns into paragraph breaks, those the editor holds them by,
// and others easy to lose on the way: each must reach the file as it was put in.
const QVector<QPair<QByteArray, QString>> &specialCharacters()
{
    // Built at the first call and kept for the run, so the reference returned stays valid. The
    // byte strings become part of the row names in the data functions below, the strings the text
    // put in the editor.
    static const QVector<QPair<QByteArray, QString>> characters = {
        {"U+2028", character(0x2028)},     {"U+2029", character(0x2029)},       {"U+FDD0", character(0xfdd0)},
        {"U+FDD1", character(0xfdd1)},     {"U+FFFE", character(0xfffe)},       {"NUL", character(0)},
        {"U+E000", character(0xe000)},     {"U+E001", character(0xe001)},       {"U+E002", character(0xe002)},
        {"U+F8FF", character(0xf8ff)},     {"U+F900", character(0xf900)},       {"U+F0000", character(0xf0000)},
        {"U+10FFFD", character(0x10fffd)}, {"no-break space", character(0xa0)},
    };
    return characters;
}

} // namespace

// QtTest runs the private slots in turn, and one ending in _data gives the rows for the slot it is
// named after. The tests build a TestWindow of their own, so what passes from one to the next is
// the temporary folder and the system clipboard; those that read the clipboard fill it first.
class TestWindowEditing : public QObject
{
    Q_OBJECT
private slots:
    void comment_data();
    void comment();
    void quickFixIsOneUndoStep();
    void quickFixOfAWarning();
    void quickFixChoicesInAMenu();
    void findWindows();
    void findingMatchesTheCharactersSought_data();
    void findingMatchesTheCharactersSought();
    void wrapAndZoom();
    void editMenuActsOnEditor();
    void consoleKeysActOnTheConsole();
    void insertion();
    void pasteDropAndUndoKeepEveryCharacter_data();
    void pasteDropAndUndoKeepEveryCharacter();
    void deletingAllAndUndoingKeepsEveryCharacter_data();
    void deletingAllAndUndoingKeepsEveryCharacter();

private:
    // The same file name is written again for each call, so a test must not expect an earlier
    // row's file to be there still.
    void openFile(TestWindow &window, const QString &text);
    QByteArray savedBytes(TestWindow &window);
    // Lives as long as the test object, and its folder is removed with it, so the files saved by
    // one row stay on disk while the later rows run.
    QTemporaryDir m_dir;
};

// Opens a file holding text in the window, as "Abrir" does.
void TestWindowEditing::openFile(TestWindow &window, const QString &text)
{
    const QString path = m_dir.filePath("exacto.qcf");
    writeFile(path, text.toUtf8());
    // The path has to be in openPaths before file_open() is called, since the call itself takes no
    // file name.
    window.openPaths << path;
    window.file_open();
}

// Saves through the window and reads the file back, so the comparisons cover what reaches the disk
// and not just the editor's text. A failed save gives a marker that no row expects: the test then
// fails showing it, and neither path() is dereferenced nor an older file's bytes taken for the new
// ones.
QByteArray TestWindowEditing::savedBytes(TestWindow &window)
{
    return window.file_save() ? fileBytes(*window.path()) : QByteArray("<not saved>");
}

void TestWindowEditing::comment_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    // The range is given in positions of the text before the command, and cursorAt in positions of
    // the result, so marks added or removed before the cursor move it.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursorAt");
    // Lines are flipped one by one, not made alike: the first gains a mark and the second loses
    // its own, so the length stays 20 and the cursor ends there.
    QTest::newRow("mixed lines flip") << "5->t1:7\n#3<-t1:5@Vol" << 0 << 20 << "#5->t1:7\n3<-t1:5@Vol" << 20;
    // The first mark goes where the selection starts, not at the start of its line: it is put in
    // at 2, and the end of the selection moves from 7 to 8.
    QTest::newRow("mid-line start") << "5->t1:7\nabc" << 2 << 7 << "5-#>t1:7\nabc" << 8;
    // Three marks are added to a text of 4 characters, one of them on the empty line, which leaves
    // the cursor at 7.
    QTest::newRow("empty line gains a mark") << "a\n\nb" << 0 << 4 << "#a\n#\n#b" << 7;
    // The selection ends at 2, before the "b", and holds none of that line, so the line gets no
    // mark. The cursor still moves with the one added above, from 2 to 3.
    QTest::newRow("selection ending at a line start") << "a\nb" << 0 << 2 << "#a\nb" << 3;
    QTest::newRow("no selection changes nothing") << "5->t1:7" << 3 << 3 << "5->t1:7" << 3;
    // A paragraph separator ends a line too; the noncharacters and private-use characters
    // stay as they were.
    QTest::newRow("special characters") << QString::fromUtf8("a\u2029b\ufdd1\ue000\n#c") << 0 << 8
                                         << QString::fromUtf8("#a\u2029#b\ufdd1\ue000\nc") << 9;
    // clang-format on
}

void TestWindowEditing::comment()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, result);
    QFETCH(int, cursorAt);
    TestWindow window;
    window.editor()->setText(text);
    // The selection is made after the text is set and before the command runs, because the command
    // works on the range it finds selected; afterwards the selection must be gone.
    selectRange(window.editor(), from, to);
    entry(window, "&Editar", "Comentar/Descomentar")->trigger();
    QCOMPARE(window.editor()->text(), result);
    QVERIFY(!window.editor()->textCursor().hasSelection());
    QCOMPARE(window.editor()->textCursor().position(), cursorAt);
}

// Ctrl+. on a line whose hint has one clear fix makes it, and one undo takes it back; the
// hover names it. A line whose hint has no edit is left as it is.
void TestWindowEditing::quickFixIsOneUndoStep()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RuleEditor *editor = window.editor();
    editor->setText("5->t1:7\n7<-t1:5@Parar # sala\n5->t8:7\n");
    const QTextBlock second = editor->document()->findBlockByNumber(1);
    // Column 10 falls inside "Parar", which takes columns 8 to 12 of the line, and is where the
    // cursor goes below: the hover and the key are asked about the same place. The name sought is
    // escaped because the tip is HTML.
    const QString tip = TipText::html(RuleHover::at(editor->exactText(second), 1, 10, 2, {}));
    const QString named = TipText::glued(QString::fromUtf8("Corregir: «Detener» en lugar de «Parar» (Ctrl+.)"));
    QVERIFY2(tip.contains(named.toHtmlEscaped()), qPrintable(tip));

    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(second.position() + 10);
    editor->setTextCursor(cursor);
    editor->setFocus();
    // The key is tried here and the menu's entry at the end of the test, so both ways to the
    // command are covered.
    QTest::keyClick(editor, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("5->t1:7\n7<-t1:5@Detener # sala\n5->t8:7\n"));
    // The cursor ends after the new word: "Detener" starts at 8 and has 7 letters, which gives 15.
    QCOMPARE(editor->textCursor().position(), second.position() + 15);
    editor->undo();
    QCOMPARE(editor->text(), QStringLiteral("5->t1:7\n7<-t1:5@Parar # sala\n5->t8:7\n"));
    editor->redo();
    QCOMPARE(editor->text(), QStringLiteral("5->t1:7\n7<-t1:5@Detener # sala\n5->t8:7\n"));

    // The position is worked out again from the block, as the fix made the line above two
    // characters longer. Column 4 is in "t8", the name the hint is about.
    cursor.setPosition(editor->document()->findBlockByNumber(2).position() + 4);
    editor->setTextCursor(cursor);
    entry(window, "&Editar", "Corregir")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("5->t1:7\n7<-t1:5@Detener # sala\n5->t8:7\n"));
}

// A line that looks like a rule has no error, but its warning names the arrow: the tooltip
// offers it and Ctrl+. makes it, as an error's fix.
void TestWindowEditing::quickFixOfAWarning()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RuleEditor *editor = window.editor();
    editor->setText(QString::fromUtf8("5->t1:7\n5→t1:7\n7<-t1:5@Vol\n"));
    // Must come before the tip is asked for: the tip is given the warnings that the editor's
    // blocks hold for the line, and this brings them up to date with the text just set.
    editor->refreshWarnings();
    const QTextBlock second = editor->document()->findBlockByNumber(1);
    const QString tip = TipText::html(
        RuleHover::at(editor->exactText(second), 1, 2, 2, editor->blocks().warningsOf(second)));
    // The arrow has a ">" in it, which is "&gt;" in the tip's HTML; without toHtmlEscaped() below,
    // the text would not be found.
    const QString named = TipText::glued(QString::fromUtf8("Corregir: «->» en lugar de «→» (Ctrl+.)"));
    QVERIFY2(tip.contains(named.toHtmlEscaped()), qPrintable(tip));
    QTextCursor cursor = editor->textCursor();
    // Column 4 is the colon, past the arrow at column 1: the fix applies to the line's warning
    // without the cursor being on the part it changes.
    cursor.setPosition(second.position() + 4);
    editor->setTextCursor(cursor);
    entry(window, "&Editar", "Corregir")->trigger();
    QCOMPARE(editor->text(), QStringLiteral("5->t1:7\n5->t1:7\n7<-t1:5@Vol\n"));
    editor->undo();
    QCOMPARE(editor->text(), QString::fromUtf8("5->t1:7\n5→t1:7\n7<-t1:5@Vol\n"));
}

// When the hint names choices, Ctrl+. offers each in a menu at the cursor, and the one picked
// is made.
void TestWindowEditing::quickFixChoicesInAMenu()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RuleEditor *editor = window.editor();
    editor->setText("7<-t1:5@Ganancia\n");
    QTextCursor cursor = editor->textCursor();
    // Position 9 is inside "Ganancia", which starts at 8.
    cursor.setPosition(9);
    editor->setTextCursor(cursor);
    entry(window, "&Editar", "Corregir")->trigger();
    // The menu is read after trigger() has returned, so it has to open without waiting for an
    // answer; a menu run in its own event loop would hold the test at the line above.
    auto *choices = editor->findChild<QMenu *>(QStringLiteral("fixChoices"));
    QVERIFY(choices);
    QVERIFY(choices->isVisible());
    QStringList titles;
    for (QAction *action : choices->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{QString::fromUtf8("Corregir: «Vol1» en lugar de «Ganancia»"),
                                  QString::fromUtf8("Corregir: «Vol2» en lugar de «Ganancia»"),
                                  QString::fromUtf8("Corregir: «Vol3» en lugar de «Ganancia»")}));
    // Opening the menu changes nothing; the text changes when an entry is picked. The second is
    // picked below, so that a command that just took the first would fail.
    QCOMPARE(editor->text(), QStringLiteral("7<-t1:5@Ganancia\n"));
    choices->actions().at(1)->trigger();
    QCOMPARE(editor->text(), QStringLiteral("7<-t1:5@Vol2\n"));
}

// Two find windows over one editor: they move the same selection, but what one says about its
// search must not show in the other. The matches start at 8 in the first line and at 20 in the
// second, which begins at 12, and differ in case from the text sought.
void TestWindowEditing::findWindows()
{
    TestWindow window;
    window.editor()->setPlainText("3<-t1:5@Vol\n4<-t1:5@vol\n");
    FindWindow *first = window.create_find_window();
    FindWindow *second = window.create_find_window();
    QCOMPARE(first->windowTitle(), QStringLiteral("Buscar texto"));
    QCOMPARE(first->messageLabel()->styleSheet(), QStringLiteral("color: red"));

    const auto search = [](FindWindow *find, const QString &text) {
        find->field()->setText(text);
        find->button()->click();
    };
    search(first, "VOL");
    QCOMPARE(window.editor()->textCursor().selectionStart(), 8);
    search(first, "VOL");
    QCOMPARE(window.editor()->textCursor().selectionStart(), 20);
    search(first, "VOL"); // wraps to the first match
    QCOMPARE(window.editor()->textCursor().selectionStart(), 8);
    QCOMPARE(first->messageLabel()->text(), QString());

    search(second, "zz");
    QCOMPARE(second->messageLabel()->text(), QStringLiteral("'zz' no encontrado."));
    QCOMPARE(first->messageLabel()->text(), QString());
    // An empty search counts as not found, instead of matching nothing at the cursor and seeming
    // to succeed.
    search(first, "");
    QCOMPARE(first->messageLabel()->text(), QStringLiteral("'' no encontrado."));

    // The only match, already selected, is selected again without a message.
    window.editor()->setPlainText("solo una vez");
    // The second search starts from the match itself, so it has to wrap round the whole text to
    // come back to it.
    search(second, "una");
    search(second, "una");
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("una"));
    QCOMPARE(second->messageLabel()->text(), QString());
}

void TestWindowEditing::findingMatchesTheCharactersSought_data()
{
    // clang-format off
    QTest::addColumn<QString>("sought");
    // Counted in the text that the test sets: "#" is at 0, U+2029 at 2, "a" at 4 and U+E000 at 6.
    QTest::addColumn<int>("found"); // where the match starts; -1 for none
    QTest::newRow("paragraph separator") << character(0x2029) << 2;
    QTest::newRow("the private-use character its stand-in shows") << character(0xe000) << 6;
    QTest::newRow("separator and letters, any case") << character(0x2029) + " A" << 2;
    // A match here would mean that the search looked at the characters the editor uses inside and
    // not at the text's own.
    QTest::newRow("a noncharacter the text lacks") << character(0xfdd0) << -1;
    // clang-format on
}

// The window finds what the text holds, not what the editor holds it by.
void TestWindowEditing::findingMatchesTheCharactersSought()
{
    QFETCH(QString, sought);
    QFETCH(int, found);
    TestWindow window;
    window.editor()->setText("# " + character(0x2029) + " a " + character(0xe000) + " b\n");
    FindWindow *find = window.create_find_window();
    // The second round starts with the match selected, and must find it again by wrapping; with no
    // match, it must fail in the same way and select nothing.
    for (int round = 0; round < 2; ++round) {
        find->field()->setText(sought);
        find->button()->click();
        if (found < 0) {
            QCOMPARE(find->messageLabel()->text(), "'" + sought + "' no encontrado.");
            QVERIFY(!window.editor()->textCursor().hasSelection());
        } else {
            QCOMPARE(window.editor()->textCursor().selectionStart(), found);
            // exactText() and not selectedText(), which gives U+2029 for a paragraph break and so
            // would not tell the two apart. Both sides are put in lower case because one row seeks
            // "A" where the text has "a".
            QCOMPARE(window.editor()->exactText(window.editor()->textCursor()).toLower(), sought.toLower());
        }
    }
}

void TestWindowEditing::wrapAndZoom()
{
    TestWindow window;
    QAction *wrap = entry(window, "&Editar", "Ajustar texto a la ventana");
    QCOMPARE(window.editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    wrap->trigger();
    QCOMPARE(window.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!wrap->isChecked());
    // Called directly, not through the entry, to check that the entry's mark follows the mode
    // however it was changed.
    window.edit_toggle_wrap();
    QCOMPARE(window.editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(wrap->isChecked());

    // Sizes are compared with the one found at the start, since the default font depends on the
    // system: one step up and two down leave it at size - 1, and Ctrl+= brings it back.
    const int size = window.editor()->font().pointSize();
    entry(window, "&Editar", QString::fromUtf8("Aumentar tamaño de texto"))->trigger();
    QCOMPARE(window.editor()->font().pointSize(), size + 1);
    entry(window, "&Editar", QString::fromUtf8("Reducir tamaño de texto"))->trigger();
    entry(window, "&Editar", QString::fromUtf8("Reducir tamaño de texto"))->trigger();
    QCOMPARE(window.editor()->font().pointSize(), size - 1);
    // The console follows the editor's text size; Ctrl+= zooms as Ctrl++ does.
    QCOMPARE(window.console()->font().pointSize(), size - 1);
    QVERIFY(entry(window, "&Editar", QString::fromUtf8("Aumentar tamaño de texto"))
                ->shortcuts()
                .contains(QKeySequence("Ctrl+=")));
    // Triggering an entry needs no visible window, but a key sequence reaches a shortcut through
    // the active one, so the window is shown before the key is sent.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(window.editor(), QKeySequence("Ctrl+="));
    QCOMPARE(window.editor()->font().pointSize(), size);
    QCOMPARE(window.console()->font().pointSize(), size);
}

void TestWindowEditing::consoleKeysActOnTheConsole()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->setPlainText("editor");
    // A selection that differs from the console's, "edi" against "consola", tells which of the two
    // a command acted on.
    selectRange(window.editor(), 0, 3);
    window.console()->setPlainText("consola");
    window.console()->setFocus();
    QTest::keySequence(window.console(), QKeySequence::SelectAll);
    QCOMPARE(window.console()->textCursor().selectedText(), QStringLiteral("consola"));
    QTest::keySequence(window.console(), QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("consola"));
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("edi"));
    // Chosen from the menu, "Copiar" still copies the editor's selection.
    entry(window, "&Editar", "Copiar")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("edi"));
}

void TestWindowEditing::editMenuActsOnEditor()
{
    TestWindow window;
    window.editor()->setPlainText("editor");
    selectRange(window.editor(), 0, 3);
    window.console()->setPlainText("consola");
    window.console()->selectAll();
    // The console has both the focus and a selection, so a menu command that followed the focus
    // would copy "consola" and then cut it.
    window.console()->setFocus();
    entry(window, "&Editar", "Copiar")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("edi"));
    entry(window, "&Editar", "Seleccionar todo")->trigger();
    entry(window, "&Editar", "Cortar")->trigger();
    QCOMPARE(window.editor()->toPlainText(), QString());
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("consola"));
    entry(window, "&Editar", "Deshacer")->trigger();
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("editor"));
}

void TestWindowEditing::insertion()
{
    TestWindow window;
    window.editor()->setPlainText("7<-t1:5@");
    window.editor()->moveCursor(QTextCursor::End);
    entry(window, "&Acciones", "Vol")->trigger();
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("7<-t1:5@Vol[]"));
    // Typing shows where the cursor was left: the parameters land between the brackets that the
    // entry put in.
    QTest::keyClicks(window.editor(), "10,100");
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("7<-t1:5@Vol[10,100]"));

    window.editor()->setPlainText("7<-t1:5@");
    window.editor()->moveCursor(QTextCursor::End);
    entry(window, "&Acciones", "Detener")->trigger();
    // This action is put in without brackets.
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("7<-t1:5@Detener"));

    window.editor()->setPlainText("5->t1:7");
    // Positions 3 to 5 hold "t1". The name chosen replaces the selection, and the cursor ends
    // after it, at 3 + 2.
    selectRange(window.editor(), 3, 5);
    entry(window, "&Sensores", "ax")->trigger();
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("5->ax:7"));
    QCOMPARE(window.editor()->textCursor().position(), 5);

    // Beside a stand-in, a name is only itself.
    window.editor()->setText(QString::fromUtf8("# \u2029"));
    window.editor()->moveCursor(QTextCursor::End);
    entry(window, "&Sensores", "ax")->trigger();
    QCOMPARE(window.editor()->text(), QString::fromUtf8("# \u2029ax"));
}

void TestWindowEditing::pasteDropAndUndoKeepEveryCharacter_data()
{
    // clang-format off
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("saved");
    const QVector<QPair<QByteArray, QString>> files = {
        {"into rules", QStringLiteral("5->t1:7\n# x\n")},
        {"beside stand-ins", QString::fromUtf8("# \u2029 \ufdd0 \ufdd1\n5->t1:7\n")},
    };
    // A copy, so that the row with all the characters together can be added without changing the
    // shared list.
    QVector<QPair<QByteArray, QString>> pieces = specialCharacters();
    QString all;
    for (const auto &piece : pieces)
        all += piece.second;
    pieces.append({"all of them", all});
    for (const auto &file : files) {
        for (const QByteArray how : {"paste", "drop", "input method"}) {
            for (const auto &piece : pieces) {
                // The insertion is at position 2: inside the arrow of the first file's rule, and
                // just before the U+2029 in the second file's comment, where new text touches a
                // character the editor holds by another.
                const QString saved = file.second.left(2) + piece.second + file.second.mid(2);
                QTest::newRow(how + " " + piece.first + " " + file.first)
                    << file.second << QString(how) << piece.second << saved;
            }
            // Line ends become LF, as when a file is opened.
            const QString saved = file.second.left(2) + "a\nb\nc" + file.second.mid(2);
            QTest::newRow(how + " CR LF and lone CR " + file.first)
                << file.second << QString(how) << "a\r\nb\rc" << saved;
        }
    }
    // clang-format on
}

// What is pasted, dropped or committed by an input method is saved as it came; undone, the
// file is as it was; redone, as after the paste.
void TestWindowEditing::pasteDropAndUndoKeepEveryCharacter()
{
    QFETCH(QString, file);
    QFETCH(QString, how);
    QFETCH(QString, inserted);
    QFETCH(QString, saved);
    TestWindow window;
    openFile(window, file);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This places the text that is pasted or committed; a drop is given its position, the same 2,
    // in its own call.
    QTextCursor cursor = window.editor()->textCursor();
    cursor.setPosition(2);
    window.editor()->setTextCursor(cursor);
    if (how == "drop") {
        dropText(window.editor(), inserted, 2);
    } else if (how == "paste") {
        QGuiApplication::clipboard()->setText(inserted);
        entry(window, "&Editar", "Pegar")->trigger();
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(inserted);
        QApplication::sendEvent(window.editor(), &commit);
    }
    // Saving between the steps also checks that a save leaves the undo history whole: the undo and
    // the redo after it must still work.
    QCOMPARE(savedBytes(window), saved.toUtf8());
    entry(window, "&Editar", "Deshacer")->trigger();
    QCOMPARE(savedBytes(window), file.toUtf8());
    entry(window, "&Editar", "Rehacer")->trigger();
    QCOMPARE(savedBytes(window), saved.toUtf8());
}

void TestWindowEditing::deletingAllAndUndoingKeepsEveryCharacter_data()
{
    // clang-format off
    QTest::addColumn<QString>("file");
    // The character is put both inside a comment and alone as the last line, with no line end
    // after it.
    for (const auto &special : specialCharacters())
        QTest::newRow(special.first) << "5->t1:7 # " + special.second + "\n" + special.second;
    QString everyPrivateUse;
    // With U+E000 to U+F8FF all present, 6400 characters, no private-use character of that range
    // is free to stand for another without being confused with one of the file's own.
    for (char32_t c = 0xe000; c <= 0xf8ff; ++c)
        everyPrivateUse += character(c);
    QTest::newRow("every private-use character of the BMP, U+F900 and the separators")
        << everyPrivateUse + character(0xf900) + character(0x2029) + character(0xfdd0) + character(0xfdd1);
    // clang-format on
}

// Select all, delete, undo: the file is saved as it was opened.
void TestWindowEditing::deletingAllAndUndoingKeepsEveryCharacter()
{
    QFETCH(QString, file);
    TestWindow window;
    openFile(window, file);
    QVERIFY(!window.isWindowModified());
    // Opening must leave no step to undo. Otherwise the single undo below might not be that of the
    // deletion alone.
    QVERIFY(!window.editor()->document()->isUndoAvailable());
    entry(window, "&Editar", "Seleccionar todo")->trigger();
    QTest::keyClick(window.editor(), Qt::Key_Delete);
    QCOMPARE(savedBytes(window), QByteArray());
    entry(window, "&Editar", "Deshacer")->trigger();
    QCOMPARE(savedBytes(window), file.toUtf8());
    // Deleted and brought back a second time, now from the undo history alone, to see that the
    // round trip loses nothing when repeated.
    entry(window, "&Editar", "Rehacer")->trigger();
    entry(window, "&Editar", "Deshacer")->trigger();
    QCOMPARE(savedBytes(window), file.toUtf8());
}

QTEST_MAIN(TestWindowEditing)
#include "tst_windowediting.moc"
