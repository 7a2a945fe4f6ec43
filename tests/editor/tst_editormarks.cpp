// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's marks while typing: the gutter, the error and warning waves and the
// counts, as the verification pass and the routing check have them, line numbers and all.
#include "showneditor.h"

#include "language/verifier.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestEditorMarks : public QObject
{
    Q_OBJECT
private slots:
    void gutterFollowsLineCount();
    void marksEqualVerification_data();
    void marksEqualVerification();
    void lineNumbersCountEveryBreak();
    void warningsInTheEditor();
    void linesOwnWarningsInTheEditor();
    void errorMarkOutlivesRecolouring();
    void aNewTextAfterAnErrorMark();
    void lineBeingTypedWaitsForAPause();
    void countsFollowTheText();
    void newTextIsReadLineByLine_data();
    void newTextIsReadLineByLine();
    void longLinesGetTheirMarkOnly();
};

void TestEditorMarks::gutterFollowsLineCount()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const int small = editor.lineNumberAreaWidth();
    editor.setText(QString("a b\n").repeated(120));
    const int wider = editor.lineNumberAreaWidth();
    QVERIFY(wider > small);
    editor.zoomIn(4);
    QVERIFY(editor.lineNumberAreaWidth() > wider);
}

void TestEditorMarks::marksEqualVerification_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::newRow("good send") << "5->t1,ax:7,9-12";
    QTest::newRow("good receive with comment") << "7<-t1:5@Vol[10,100] # volumen";
    QTest::newRow("comment") << "   # 5->t1:7";
    QTest::newRow("free text") << "hola, mundo";
    QTest::newRow("error_single word") << "abc";
    QTest::newRow("error_sensor") << "5->T1:7";
    QTest::newRow("error_destination 255") << "5->t1:255";
    QTest::newRow("error_four ranges") << "5->t1:7,8,9,10";
    QTest::newRow("error_action") << "3<-t1:5@Vol[1,2,3]";
    QTest::newRow("error_mapping") << "3<-t1:5@Vol[128]";
    // clang-format on
}

void TestEditorMarks::marksEqualVerification()
{
    QFETCH(QString, line);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    // The line sits on line 3, after a rule and a comment.
    editor.setText("2->t1:3\n# x\n" + line + "\n");
    const VerificationResult result = Verifier::verify(editor.text());
    // The hover shows the message Verificar prints, and under it a hint.
    if (result.error) {
        const QStringList hover = editor.hoverTextAt(overBlock(editor, 2)).split('\n');
        QCOMPARE(hover.size(), 2);
        QCOMPARE(hover.first(), result.message);
    }
    QCOMPARE(hasWavyUnderline(editor, 2, errorColour), result.error);
    QVERIFY(!hasWavyUnderline(editor, 0, errorColour));
    QCOMPARE(editor.errorCount(), result.error ? 1 : 0);
}

void TestEditorMarks::lineNumbersCountEveryBreak()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    // A vertical tab inside a block starts a new line for the verification pass.
    editor.setText(QString("5->t1:7\v# x\nabc\n7<-t9:5@Vol"));
    QCOMPARE(editor.firstLineOf(editor.document()->findBlockByNumber(1)), 3);
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 1)).section('\n', 0, 0),
             QString::fromUtf8("Error: sintáxis en línea 3 \"abc\""));
    QCOMPARE(Verifier::verify(editor.text()).errorLine, 3);
    editor.markErrorLine(3);
    QCOMPARE(editor.textCursor().blockNumber(), 1);
    editor.markErrorLine(4);
    QCOMPARE(editor.textCursor().blockNumber(), 2);
    // The second line of the first block: after the vertical tab.
    editor.markErrorLine(2);
    QCOMPARE(editor.textCursor().position(), 8);
    QVERIFY(editor.cursorAtLine(5).isNull());
}

void TestEditorMarks::warningsInTheEditor()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-t1:5@Vol\n");
    editor.refreshWarnings();
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    // Changing the sender breaks the route; the mark follows once the model has checked the
    // routing again, after a pause in typing.
    QTextCursor sender(editor.document()->findBlockByNumber(0));
    sender.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    sender.insertText("6");
    shown.time.advance(299);
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    QCOMPARE(editor.warningCount(), 0);
    shown.time.advance(1);
    QVERIFY(hasWavyUnderline(editor, 1, warningColour));
    QVERIFY(editor.hoverTextAt(overBlock(editor, 1)).contains("Aviso: el dispositivo 5 no envía t1"));
    QCOMPARE(editor.warningCount(), 2);
    // A line added above moves the warning with its line.
    QTextCursor(editor.document()).insertText("# nueva\n");
    QVERIFY(hasWavyUnderline(editor, 2, warningColour));
    QVERIFY(editor.hoverTextAt(overBlock(editor, 2)).contains("Aviso: "));
    QVERIFY(!Verifier::verify(editor.text()).error);
}

// A line skipped that looks like a rule, and a name of the other action list, are marked as
// the routing's warnings are: the wave, the count, the gutter's tooltip and the hover with
// what to write.
void TestEditorMarks::linesOwnWarningsInTheEditor()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString::fromUtf8("5->t1,t2:7\n5=>t2:7\n7<-t1:5@Play\n7<-t2:5@Onda2\n7<-t1:5@Stop\n"));
    editor.refreshWarnings();
    QVERIFY(!hasWavyUnderline(editor, 0, warningColour));
    QVERIFY(hasWavyUnderline(editor, 1, warningColour));
    QVERIFY(!hasWavyUnderline(editor, 2, warningColour));
    QVERIFY(hasWavyUnderline(editor, 3, warningColour));
    QCOMPARE(editor.warningCount(), 2);
    const QString hover = editor.hoverTextAt(overBlock(editor, 1));
    QVERIFY2(hover.contains(QString::fromUtf8("Aviso: parece una regla pero no tiene «->» ni «<-»: se ignora")),
             qPrintable(hover));
    QVERIFY2(hover.contains(QString::fromUtf8("Escriba «->» en lugar de «=>».")), qPrintable(hover));
    const QVector<Diagnostic> beside = editor.diagnosticsBeside(overBlock(editor, 3).y());
    QCOMPARE(beside.size(), 1);
    QCOMPARE(beside.first().code, "mixed-actions");
    QVERIFY(editor.hoverTextAt(overBlock(editor, 3)).contains(QString::fromUtf8("«Onda2» es de la lista española")));
    // Written with its arrow, the line is a rule and its warning goes.
    QTextCursor sign(editor.document()->findBlockByNumber(1));
    sign.movePosition(QTextCursor::NextCharacter);
    sign.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    sign.insertText("-");
    shown.time.advance(300);
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    QCOMPARE(editor.warningCount(), 1);
    QVERIFY(!Verifier::verify(editor.text()).error);
}

void TestEditorMarks::errorMarkOutlivesRecolouring()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-t1:5@Vol\n3<-t9:5@Vol\n");
    editor.markErrorLine(3);
    QVERIFY(editor.hasErrorMark());
    // New warnings recolour lines; only an edit removes the mark.
    editor.refreshWarnings();
    editor.zoomIn(1);
    QVERIFY(editor.hasErrorMark());
    editor.textCursor().insertText("x");
    QVERIFY(!editor.hasErrorMark());
}

// The toolkit's setPlainText clears the document, reports the change and then puts back
// its list of cursors: the error mark's cursor and the selections drawn from it, let go
// inside that report, were left in the list, and the next edit walked freed memory (the
// window hung or crashed after a few Verificar and new texts).
void TestEditorMarks::aNewTextAfterAnErrorMark()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const QString faulty = QStringLiteral("5->t1:7\n7<-t1:5@Volumen\n5=>t1:7\n");
    for (int round = 0; round < 40; ++round) {
        editor.setPlainText(faulty);
        editor.markErrorLine(round % 2 ? 2 : 3, 1);
        editor.setPlainText(round % 3 ? QString() : QStringLiteral("5->t1:7\n"));
    }
    editor.setPlainText(faulty);
    QTextCursor start(editor.document());
    start.insertText(QStringLiteral("# "));
    QCOMPARE(editor.text(), "# " + faulty);
    QCoreApplication::processEvents();
}

void TestEditorMarks::lineBeingTypedWaitsForAPause()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-t1:5@Vol\n");
    editor.setFocus();
    // Half-typed, the line is wrong, but it is not marked while it is being typed.
    typeAt(editor, 1, "\n9<-t1:");
    QVERIFY(!hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 0);
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 2)), QString());
    // Leaving the line shows the mark at once; other lines are marked as soon as they change.
    editor.moveCursor(QTextCursor::Start);
    QVERIFY(hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 1);
    // A pause in typing shows it too, and each key starts the pause over.
    typeAt(editor, 2, "x");
    shown.time.advance(700);
    QTest::keyClick(&editor, Qt::Key_Y);
    shown.time.advance(799);
    QVERIFY(!hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 0);
    shown.time.advance(1);
    QVERIFY(hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 1);
}

void TestEditorMarks::countsFollowTheText()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    QSignalSpy counts(&editor, &RuleEditor::diagnosticsChanged);
    editor.setText("abc\n5->t1:7\n5->T1:7\n");
    QCOMPARE(editor.errorCount(), 2);
    QCOMPARE(counts.last().at(0).toInt(), 2);
    // Removing a wrong block takes its error with it.
    QTextCursor cursor(editor.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    editor.moveCursor(QTextCursor::End);
    QCOMPARE(editor.errorCount(), 1);
    editor.setText("");
    QCOMPARE(editor.errorCount(), 0);
    QCOMPARE(editor.warningCount(), 0);
}

void TestEditorMarks::newTextIsReadLineByLine_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("lastLine");
    QTest::newRow("line feeds") << "abc\n5->t1:7\n# x\nxyz" << 2 << 4;
    QTest::newRow("CR LF and a lone CR") << "abc\r\n5->t1:7\rxyz\r\n5->t1:7" << 2 << 4;
    QTest::newRow("paragraph separator in a block") << QString::fromUtf8("5->t1:7\u2029abc\n5->t1:7") << 1 << 3;
    QTest::newRow("noncharacters") << QString::fromUtf8("# \ufdd0 y \ufdd1\nabc\nxyz") << 2 << 3;
    // clang-format on
}

// A new text's blocks are read from the text itself: the same facts as the document's lines.
void TestEditorMarks::newTextIsReadLineByLine()
{
    QFETCH(QString, text);
    QFETCH(int, errors);
    QFETCH(int, lastLine);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(text);
    QCOMPARE(editor.errorCount(), errors);
    QCOMPARE(editor.firstLineOf(editor.document()->lastBlock()), lastLine);
    QVERIFY(!editor.cursorAtLine(lastLine).isNull());
    QVERIFY(editor.cursorAtLine(lastLine + 1).isNull());
}

void TestEditorMarks::longLinesGetTheirMarkOnly()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const QString sensors = QString("t1,").repeated(2000);
    editor.setText("5->" + QString("t1,").repeated(10) + "t2:7\n5->" + sensors + "xx:7\n");
    QVERIFY(editor.coloursOf(editor.document()->firstBlock()).size() > 10);
    const QVector<QTextLayout::FormatRange> longRanges = editor.coloursOf(editor.document()->findBlockByNumber(1));
    QCOMPARE(longRanges.size(), 1);
    QCOMPARE(longRanges.first().format.underlineColor(), errorColour);
}

QTEST_MAIN(TestEditorMarks)
#include "tst_editormarks.moc"
