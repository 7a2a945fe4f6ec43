// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's input: completion of names while typing, the zoom of Ctrl and the wheel,
// and the exact text it keeps through every edit.
#include "manualtime.h"
#include "showneditor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

// Drives a rule editor with key clicks, a wheel event and direct cursor edits, then compares its
// text, font size or completion list with what is expected. The completion tests reach the list
// through the QCompleter found among the editor's children. The last test applies a repeatable
// random series of edits and compares the editor's own copy of the text with the document after
// each one. Every slot run builds its own editor, so no state passes between them.
class TestEditorInput : public QObject
{
    Q_OBJECT
private slots:
    void completionOffersNames();
    void enterAndTabWithTheListOpen_data();
    void enterAndTabWithTheListOpen();
    void ctrlWheelZooms();
    void textFollowsEveryEdit();
};

void TestEditorInput::completionOffersNames()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setFocus();
    QCompleter *completer = editor.findChild<QCompleter *>();
    QTest::keyClicks(&editor, "5->");
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionModel()->index(0, 0).data().toString(), QStringLiteral("t1"));
    QTest::keyClicks(&editor, "a");
    QCOMPARE(completer->completionCount(), 3);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.text(), QStringLiteral("5->ax"));
    QVERIFY(!completer->popup()->isVisible());
    // The comma starts another name, so the list opens again. Escape closes it but keeps the typed
    // g, which the next keys turn into gz:7.
    QTest::keyClicks(&editor, ",g");
    QVERIFY(completer->popup()->isVisible());
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(!completer->popup()->isVisible());
    QTest::keyClicks(&editor, "z:7");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "7<-t1:5@o");
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionModel()->index(0, 0).data().toString(), QStringLiteral("Onda1"));
    // Return takes the offered name here instead of ending the line: the typed o becomes Onda1 and
    // no line break follows it.
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.text(), QStringLiteral("5->ax,gz:7\n7<-t1:5@Onda1"));
}

void TestEditorInput::enterAndTabWithTheListOpen_data()
{
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    // Typed after rules of devices 2 and 25, which a destination begun with 2 is offered;
    // "\n" is Enter, "\t" Tab, "↓" the down arrow.
    QTest::newRow("untouched, Enter ends the line")
        << "62->t1:2\n2<-t1:62@Vol" << "62->t1:2\n2<-t1:62@Vol";
    // Without the arrow, Tab below leaves the 2 as it is; the one step down is what turns it into
    // 25.
    QTest::newRow("moved into, Enter takes the row") << "62->t1:2↓\n" << "62->t1:25";
    QTest::newRow("choice differs, Enter takes it") << "7<-t1:5@o\n" << "7<-t1:5@Onda1";
    // A difference in case alone is enough for Enter to take the row and not end the line.
    QTest::newRow("choice differs in case") << "7<-t1:5@vol\n" << "7<-t1:5@Vol";
    QTest::newRow("untouched, Tab takes it") << "62->t1:2\t" << "62->t1:2";
    QTest::newRow("moved into, Tab takes the row") << "62->t1:2↓\t" << "62->t1:25";
    QTest::newRow("choice differs, Tab takes it") << "5->a\t" << "5->ax";
    // clang-format on
}

// Keys go where Qt sends them: to the list while it is open, which hands all but its own
// moves on to the editor.
void TestEditorInput::enterAndTabWithTheListOpen()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const QString before = "2->t1:7\n25->t1:7\n";
    editor.setText(before);
    editor.moveCursor(QTextCursor::End);
    editor.setFocus();
    QWidget *list = editor.findChild<QCompleter *>()->popup();
    for (const QChar key : keys) {
        // The arrow stands for a key, not for text, and has no Latin-1 form, so it must be caught
        // before the toLatin1 branch.
        const bool down = key == QChar(0x2193);
        const bool listKey = key == '\n' || key == '\t' || down;
        if (listKey)
            QVERIFY2(list->isVisible(), "the list is open");
        // keyClick delivers to exactly the widget it is given, so the target is chosen again for
        // each key, as the list opens and closes along the way.
        QWidget *target = list->isVisible() ? list : static_cast<QWidget *>(&editor);
        if (key == '\n')
            QTest::keyClick(target, Qt::Key_Return);
        else if (key == '\t')
            QTest::keyClick(target, Qt::Key_Tab);
        else if (down)
            QTest::keyClick(target, Qt::Key_Down);
        else
            QTest::keyClick(target, key.toLatin1());
        // Enter and Tab close the list in every row, whether or not they take a name; Down must
        // leave it open for the key that follows.
        if (listKey && !down)
            QVERIFY(!list->isVisible());
    }
    QCOMPARE(editor.text(), before + typed);
}

void TestEditorInput::ctrlWheelZooms()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    QSignalSpy zoomed(&editor, &RuleEditor::zoomed);
    const qreal size = editor.font().pointSizeF();
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(QPointF(50, 50), editor.mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, where a scroll area gets its wheel events. sendEvent returns once the
    // event is handled, so the size can be checked right after.
    QApplication::sendEvent(editor.viewport(), &wheel);
    QVERIFY(editor.font().pointSizeF() > size);
    QVERIFY(zoomed.count() > 0);
}

// The exact text is kept by patching it at each edit; after any mix of typing, pasting,
// removing, undoing and redoing it is the document's text.
void TestEditorInput::textFollowsEveryEdit()
{
    // Declared before the editor that is built on it, so it is destroyed after it.
    ManualTime time;
    RuleEditor editor(time);
    editor.setText(QString::fromUtf8("5->t1:7\n7<-t1:5@Vol\v# x\n\n9<-ax:5@Onda1"));
    const QStringList pieces = {"a", "\n", "5->t1:", "\v", "# comentario\n\n", QString::fromUtf8("ñ\u0085"), "x y\n"};
    // A fixed seed gives the same edits on every run, so a failing step can be reproduced.
    quint32 seed = 7;
    const auto next = [&seed](int bound) {
        // The unsigned product wraps at 32 bits by design, and the upper half is used because the
        // low bits of such a generator repeat quickly. From 7 the state becomes 3429651764, its
        // upper half is 52332, and a bound of 39 gives 33.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(editor.document());
        // characterCount includes the final block's separator, so one less is the last valid
        // cursor position; next(size + 1) can pick that end too.
        const int size = editor.document()->characterCount() - 1;
        cursor.setPosition(next(size + 1));
        switch (next(5)) {
        case 0:
        case 1:
            cursor.insertText(pieces.at(next(pieces.size())));
            break;
        case 2:
            // Selects up to 11 characters, cut off at the document's end. A length of 0 selects
            // nothing, and the step is then a plain insertion.
            cursor.setPosition(qMin(size, cursor.position() + next(12)), QTextCursor::KeepAnchor);
            cursor.insertText(pieces.at(next(pieces.size())));
            break;
        case 3:
            cursor.setPosition(qMin(size, cursor.position() + next(12)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        default:
            // With nothing to undo or redo, the call leaves the text alone and the comparison
            // below still has to hold.
            next(2) ? editor.undo() : editor.redo();
            break;
        }
        // Compared after every step, so a failure stops at the first edit that made the two
        // differ.
        QCOMPARE(editor.text(), editor.toPlainText());
    }
    editor.selectAll();
    editor.textCursor().removeSelectedText();
    QCOMPARE(editor.text(), QString());
}

QTEST_MAIN(TestEditorInput)
#include "tst_editorinput.moc"
