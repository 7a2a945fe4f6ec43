// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: line numbers, marks and hover texts while typing, routing warnings,
// completion.
#include "language/faulttable.h"
#include "language/routingcheck.h"
#include "app/editor/ruleeditor.h"
#include "manualtime.h"
#include "app/editor/standins.h"
#include "faultcases.h"
#include "textpixels.h"
#include "app/editor/tiptext.h"
#include "language/verifier.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolTip>
#include <QTextBlock>
#include <QFontDatabase>
#include <QtTest>

namespace {

// Opens a rule editor in a window, changes its text by calls, cursors and key events, and checks
// what it shows: marks, hover texts, gutter, completion and drawn pixels. ShownEditor gives the
// editor a ManualTime, so the pauses before a mark or a routing check end when a test advances
// that time. The helpers above the class turn a block number into a point, into typed keys or into
// the colours of its marks. Other tests hold the editor against a second source, such as Verifier,
// toPlainText() or Qt's own drawing.
const QColor errorColour("#e00000");
const QColor warningColour("#d49a00");

// An editor on screen: only what is on screen is coloured. Its pauses (in typing, before the
// routing check) end only when the test moves its time on.
struct ShownEditor
{
    // Declared before the editor, which is built from it and must be destroyed first.
    ManualTime time;
    RuleEditor editor{time};
    ShownEditor()
    {
        editor.resize(600, 400);
        editor.show();
    }
};

// Recognises a mark by its underline colour alone, so the two colours above must be those the
// editor uses. It reads coloursShown(), since the block's layout need not hold the colours.
bool hasWavyUnderline(RuleEditor &editor, int blockNumber, const QColor &colour)
{
    const QTextBlock block = editor.document()->findBlockByNumber(blockNumber);
    for (const QTextLayout::FormatRange &range : editor.coloursShown(block)) {
        if (range.format.underlineColor() == colour)
            return true;
    }
    return false;
}

// The point over the first characters of a block.
QPoint overBlock(RuleEditor &editor, int blockNumber, int column = 1)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    return editor.cursorRect(cursor).center() - QPoint(2, 0);
}

// Types at the end of a block; "\n" presses Return.
void typeAt(RuleEditor &editor, int blockNumber, const QString &keys)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(cursor);
    // Text that begins with "\n" gives an empty first piece: "\n9<-t1:" becomes "" and "9<-t1:",
    // so Return is pressed before the first character.
    const QStringList pieces = keys.split(QLatin1Char('\n'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, pieces.at(i));
    }
}

} // namespace

class TestRuleEditor : public QObject
{
    Q_OBJECT
private slots:
    void gutterFollowsLineCount();
    void marksEqualVerification_data();
    void marksEqualVerification();
    void lineNumbersCountEveryBreak();
    void warningsInTheEditor();
    void hoverOnlyOverTheText();
    void hoverDescribesValidRules();
    void tooltipsShowHints();
    void tipsBreakOnlyBetweenTokens_data();
    void tipsBreakOnlyBetweenTokens();
    void errorMarkOutlivesRecolouring();
    void lineBeingTypedWaitsForAPause();
    void countsFollowTheText();
    void newTextIsReadLineByLine_data();
    void newTextIsReadLineByLine();
    void onlyVisibleBlocksAreColoured();
    void selectedBlocksAreQts();
    void errorWaveLiesUnderItsPart_data() { addFaultRows(false); }
    void errorWaveLiesUnderItsPart();
    void ownDrawingKeepsQtsPixels_data();
    void ownDrawingKeepsQtsPixels();
    void keyRelaysOutItsBlockOnly_data();
    void keyRelaysOutItsBlockOnly();
    void longLinesGetTheirMarkOnly();
    void completionOffersNames();
    void ctrlWheelZooms();
    void textFollowsEveryEdit();
};

void TestRuleEditor::gutterFollowsLineCount()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const int small = editor.lineNumberAreaWidth();
    // 120 lines and the empty block after the last break need three digits, so the gutter must
    // widen.
    editor.setText(QString("a b\n").repeated(120));
    const int wider = editor.lineNumberAreaWidth();
    QVERIFY(wider > small);
    editor.zoomIn(4);
    QVERIFY(editor.lineNumberAreaWidth() > wider);
}

void TestRuleEditor::marksEqualVerification_data()
{
    // The error_ in a row's name is for the reader: the test asks Verifier whether the line is
    // wrong and holds the editor to that answer.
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
}

void TestRuleEditor::marksEqualVerification()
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

void TestRuleEditor::lineNumbersCountEveryBreak()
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

void TestRuleEditor::warningsInTheEditor()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-t1:5@Vol\n");
    editor.refreshWarnings();
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    // Changing the sender breaks the route; the mark follows once the model has checked the
    // routing again, after a pause in typing.
    QTextCursor sender(editor.document()->findBlockByNumber(0));
    // Selects the 5 and replaces it, which leaves "6->t1:7" beside a rule that still waits for 5.
    sender.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    sender.insertText("6");
    // The routing check comes after 300 on the manual clock: at 299 the old result still stands,
    // with a count of 0, and one more brings the new one.
    shown.time.advance(299);
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    QCOMPARE(editor.warningCount(), 0);
    shown.time.advance(1);
    QVERIFY(hasWavyUnderline(editor, 1, warningColour));
    QVERIFY(editor.hoverTextAt(overBlock(editor, 1)).contains("Aviso: el dispositivo 5 no envía t1"));
    // One warning for each side: 7 has no rule that takes t1 from 6, and no rule of 5 sends t1 to
    // 7.
    QCOMPARE(editor.warningCount(), 2);
    // A line added above moves the warning with its line.
    QTextCursor(editor.document()).insertText("# nueva\n");
    QVERIFY(hasWavyUnderline(editor, 2, warningColour));
    QVERIFY(editor.hoverTextAt(overBlock(editor, 2)).contains("Aviso: "));
    // Warnings do not make the text wrong: the verification accepts it with both of them open.
    QVERIFY(!Verifier::verify(editor.text()).error);
}

void TestRuleEditor::hoverOnlyOverTheText()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n3<-t9:5@Vol");
    const QString error = QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"3<-t9:5@Vol\"");
    // overBlock counts 3 characters into the second line. What follows the first break of the
    // hover is cut off, as a hint may stand there.
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 1, 3)).section('\n', 0, 0), error);
    // Beside the text on its right, and in the blank area below the last line: nothing.
    const QPoint end = overBlock(editor, 1, 11);
    QCOMPARE(editor.hoverTextAt(end + QPoint(60, 0)), QString());
    QCOMPARE(editor.hoverTextAt(end + QPoint(0, 80)), QString());
}

void TestRuleEditor::hoverDescribesValidRules()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n5<-t2:9@Vol[100]\n");
    editor.refreshWarnings();
    // 7 takes no ax from 5, and none of 9 to 12 takes t1: a warning for each destination.
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 0)).split('\n'),
             QStringList({QString::fromUtf8("envía t1, ax (máscara 129) a 7 y 9–12"),
                          QString::fromUtf8("Aviso: el dispositivo 7 no tiene una regla de recepción para ax de 5, así "
                                            "que lo enviado se pierde (falta una regla como 7<-ax:5@Vol)"),
                          QString::fromUtf8("Aviso: ningún dispositivo de 9-12 tiene una regla de recepción para t1 de "
                                            "5, así que lo enviado se pierde (falta una regla como 9<-t1:5@Vol)")}));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 1)),
             QString::fromUtf8("recibe t1 de 5 → Vol (código 5), mapeo 10–100"));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 2)), QString::fromUtf8("recibe ax de 5 → Onda1 (código 10)"));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 3)).section('\n', 0, 0),
             QString::fromUtf8("recibe t2 de 9 → Vol (código 5), mapeo 100"));
    QVERIFY(editor.hoverTextAt(overBlock(editor, 3)).section('\n', 1).startsWith("Aviso: el dispositivo 9"));
}

// The hover over a wrong line and the tooltip of its mark in the gutter both show the hint,
// in italics under the message; the gutter's tooltip names every warning of its line too.
void TestRuleEditor::tooltipsShowHints()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-T1:5@Vol\n9<-t1:5@Vol\n");
    editor.refreshWarnings();
    const QString hint = QString::fromUtf8("<i>¿quiso decir t1?");
    // A help event needs a position in the receiver's coordinates: the point over the line is one
    // of the viewport's and is mapped to the editor that gets the event.
    QHelpEvent overText(QEvent::ToolTip, editor.viewport()->mapTo(&editor, overBlock(editor, 1)),
                        editor.mapToGlobal(overBlock(editor, 1)));
    QApplication::sendEvent(&editor, &overText);
    QVERIFY2(QToolTip::text().contains(TipText::glued(QString::fromUtf8("¿quiso decir t1?")).toHtmlEscaped()),
             qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().contains(QStringLiteral("<i>")));

    QWidget *gutter = nullptr;
    // The gutter is found by its accessible name, so this text must change together with the one
    // the editor sets.
    for (QWidget *child : editor.findChildren<QWidget *>()) {
        if (child->accessibleName() == QString::fromUtf8("Números de línea"))
            gutter = child;
    }
    QVERIFY(gutter);
    // The height of the line serves both for diagnosticsBeside() and for the point in the gutter;
    // the 4 used there is just a place near the gutter's left edge.
    const int y = overBlock(editor, 1).y();
    const QVector<Diagnostic> error = editor.diagnosticsBeside(y);
    QCOMPARE(error.size(), 1);
    QCOMPARE(error.first().hint.left(16), QString::fromUtf8("¿quiso decir t1?"));
    QHelpEvent overMark(QEvent::ToolTip, QPoint(4, y), gutter->mapToGlobal(QPoint(4, y)));
    QApplication::sendEvent(gutter, &overMark);
    QVERIFY(QToolTip::text().contains(TipText::glued(error.first().message).toHtmlEscaped()));
    // 5 sends t1 to 7 only, so the rule of 9 has no sender and gets the one warning.
    const QVector<Diagnostic> warnings = editor.diagnosticsBeside(overBlock(editor, 2).y());
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().severity, Diagnostic::Severity::Warning);
    QVERIFY(editor.diagnosticsBeside(overBlock(editor, 0).y()).size() == 1);
    QVERIFY(editor.diagnosticsBeside(overBlock(editor, 3).y() + 200).isEmpty());
}

void TestRuleEditor::tipsBreakOnlyBetweenTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("send rule") << "5->t1,ax,ay,az,gx,gy,gz:7,9-12,130-254";
    QTest::newRow("receive rule") << "7<-t9:5@Vol[10,100] # una nota larga con palabras";
    QTest::newRow("mapping") << "7<-t1:5@ReproDetener[100,127]";
    QTest::newRow("outside the first plane") << QString::fromUtf8("5->t1:\U0001F3B5\U0001F3B5\U0001F3B5,7 # \U0001D11E");
}

// Laid out at every width from that of its widest token on, a tooltip's lines end only where
// a line may break: at white space, or after "," or ":" outside brackets.
void TestRuleEditor::tipsBreakOnlyBetweenTokens()
{
    QFETCH(QString, text);
    const RuleLine rule = RuleLine::read(text);
    Diagnostic diagnostic;
    diagnostic.message = rule.isError() ? FaultTable::sentence(rule.fault.kind, 12, text)
                                        : QStringLiteral("Error: x 12 \"") + text + '"';
    diagnostic.hint = QString::fromUtf8("Una regla de envío se escribe ID->sensores:destinos, p. ej. 5->t1,ax:7,9-12.");
    const QString html = TipText::html(QVector<Diagnostic>{diagnostic});
    const QString plain = diagnostic.message + diagnostic.hint;
    int widest = 0;
    for (const QString &token : TipText::glued(plain).split(QRegularExpression("[\\s\\x{200b}]")))
        widest = qMax(widest, QFontMetrics(QApplication::font()).horizontalAdvance(token));
    // Starting at the widest token keeps the layout from having to cut one; 12 pixels more make up
    // for the document's margins.
    for (int width = widest + 12; width <= 700; width += 15) {
        QTextDocument layout;
        layout.setHtml(html);
        layout.setTextWidth(width);
        layout.size();
        QString joined;
        for (QTextBlock block = layout.begin(); block.isValid(); block = block.next()) {
            const QString blockText = block.text();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                QString line = blockText.mid(block.layout()->lineAt(i).textStart(), block.layout()->lineAt(i).textLength());
                // The invisible joiners and break marks are taken out, so that the characters next
                // to a break are those a reader sees.
                line.remove(QChar(0x2060)).remove(QChar(0x200b));
                // The first line of a block follows a block's end and not a wrap, so breaks are
                // judged from the second line on.
                if (!joined.isEmpty() && i > 0) {
                    const QChar before = joined.at(joined.size() - 1);
                    const QChar after = line.isEmpty() ? QChar(' ') : line.at(0);
                    int brackets = 0;
                    for (QChar c : joined)
                        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
                    const bool allowed = before.isSpace() || after.isSpace()
                        || (brackets == 0 && (before == ',' || before == ':'));
                    QVERIFY2(allowed, qPrintable(QStringLiteral("%1: ...%2 | %3...").arg(width).arg(joined.right(12), line.left(12))));
                }
                joined += line;
            }
        }
        QCOMPARE(joined, plain);
    }
}

void TestRuleEditor::errorMarkOutlivesRecolouring()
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

void TestRuleEditor::lineBeingTypedWaitsForAPause()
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
    // 700 is short of the pause. Key Y starts it anew, so the 799 that follow, 1499 after the x,
    // still show nothing, and the pause ends at 800.
    shown.time.advance(700);
    QTest::keyClick(&editor, Qt::Key_Y);
    shown.time.advance(799);
    QVERIFY(!hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 0);
    shown.time.advance(1);
    QVERIFY(hasWavyUnderline(editor, 2, errorColour));
    QCOMPARE(editor.errorCount(), 1);
}

void TestRuleEditor::countsFollowTheText()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    QSignalSpy counts(&editor, &RuleEditor::diagnosticsChanged);
    editor.setText("abc\n5->t1:7\n5->T1:7\n");
    QCOMPARE(editor.errorCount(), 2);
    QCOMPARE(counts.last().at(0).toInt(), 2);
    // Removing a wrong block takes its error with it.
    QTextCursor cursor(editor.document()->findBlockByNumber(0));
    // The selection runs to the start of the next block and so takes the line break along;
    // otherwise an empty block would stay behind.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Moves the cursor to the empty last block, because a line being typed is left out of the
    // count.
    editor.moveCursor(QTextCursor::End);
    QCOMPARE(editor.errorCount(), 1);
    editor.setText("");
    QCOMPARE(editor.errorCount(), 0);
    QCOMPARE(editor.warningCount(), 0);
}

void TestRuleEditor::newTextIsReadLineByLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("lastLine");
    QTest::newRow("line feeds") << "abc\n5->t1:7\n# x\nxyz" << 2 << 4;
    // CR LF is one break and a lone CR is one too: abc, 5->t1:7, xyz and 5->t1:7 make four lines,
    // two of them wrong.
    QTest::newRow("CR LF and a lone CR") << "abc\r\n5->t1:7\rxyz\r\n5->t1:7" << 2 << 4;
    // U+2029 starts a line but no block, so two blocks make three lines, and only abc is wrong.
    QTest::newRow("paragraph separator in a block") << QString::fromUtf8("5->t1:7\u2029abc\n5->t1:7") << 1 << 3;
    // Qt's documents use U+FDD0 and U+FDD1 inside themselves as frame marks; here they belong to a
    // comment and must not disturb the lines after it.
    QTest::newRow("noncharacters") << QString::fromUtf8("# \ufdd0 y \ufdd1\nabc\nxyz") << 2 << 3;
}

// A new text's blocks are read from the text itself: the same facts as the document's lines.
void TestRuleEditor::newTextIsReadLineByLine()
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

void TestRuleEditor::onlyVisibleBlocksAreColoured()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString("5->t1:7\n").repeated(5000));
    // Far below a view 400 pixels high, so it has no formats until the cursor brings it on screen.
    const QTextBlock far = editor.document()->findBlockByNumber(4000);
    QVERIFY(editor.document()->firstBlock().layout()->formats().size() > 0);
    QVERIFY(far.layout()->formats().isEmpty());
    QTextCursor cursor(far);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QVERIFY(far.layout()->formats().size() > 0);
}

// Whether the block's layout holds its colours (Qt draws it) or its fonts alone (the editor
// draws it).
bool layoutHoldsColours(const QTextBlock &block)
{
    const QVector<QTextLayout::FormatRange> ranges = block.layout()->formats();
    return std::any_of(ranges.cbegin(), ranges.cend(), [](const QTextLayout::FormatRange &range) {
        return range.format.hasProperty(QTextFormat::ForegroundBrush);
    });
}

// Qt draws the blocks a selection reaches; the editor draws the rest, the current line with
// its background among them, and a block goes back to the editor when the selection leaves it.
void TestRuleEditor::selectedBlocksAreQts()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString("5->t1:7\n7<-t1:5@Vol\n# nota\n").repeated(4));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto block = [&editor](int number) { return editor.document()->findBlockByNumber(number); };
    QVERIFY(!layoutHoldsColours(block(0)));
    QVERIFY(!layoutHoldsColours(block(4)));
    // The block has colours to show although its layout holds none: the editor keeps them for its
    // own drawing.
    QVERIFY(!editor.coloursShown(block(4)).isEmpty());

    QTextCursor selection(block(3));
    // Ends two characters into block 5, so a block reached only in part counts as selected.
    selection.setPosition(block(5).position() + 2, QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    for (int number : {3, 4, 5})
        QVERIFY2(layoutHoldsColours(block(number)), qPrintable(QString::number(number)));
    QVERIFY(!layoutHoldsColours(block(0)));
    QVERIFY(!layoutHoldsColours(block(6)));

    QTextCursor moved(block(8));
    editor.setTextCursor(moved);
    QVERIFY(!layoutHoldsColours(block(3)));
    QVERIFY(!layoutHoldsColours(block(4)));
    QVERIFY(!layoutHoldsColours(block(8)));

    // So is the text an input method composes, while it lasts.
    QInputMethodEvent composing(QStringLiteral("ñ"), {});
    QApplication::sendEvent(&editor, &composing);
    QVERIFY(layoutHoldsColours(block(8)));
    QInputMethodEvent done;
    // An event with no composed text and an empty commit ends the composition without adding a
    // character.
    done.setCommitString(QString());
    QApplication::sendEvent(&editor, &done);
    QVERIFY(!layoutHoldsColours(block(8)));
    // Both ways of drawing in one paint.
    QVERIFY(!editor.grab().isNull());
}

void TestRuleEditor::ownDrawingKeepsQtsPixels_data()
{
    QTest::addColumn<int>("cursorLine");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<bool>("dark");
    QTest::newRow("cursor on a comment") << 1 << false << false;
    QTest::newRow("cursor on a warned line") << 2 << false << false;
    QTest::newRow("cursor on an error") << 5 << false << false;
    QTest::newRow("rejected line") << 5 << true << false;
    QTest::newRow("cursor on a wrapped line") << 8 << false << false;
    QTest::newRow("cursor on a wrapped rule with blanks") << 9 << false << false;
    QTest::newRow("dark") << 2 << false << true;
}

// The view as the editor draws it and as Qt draws it, every block with every range, is the
// same to the pixel: colours, waves, the current and the rejected line, a wrapped line.
void TestRuleEditor::ownDrawingKeepsQtsPixels()
{
    QFETCH(int, cursorLine);
    QFETCH(bool, rejected);
    QFETCH(bool, dark);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(11);
    editor.setFont(font);
    if (dark) {
        QPalette palette = editor.palette();
        palette.setColor(QPalette::Base, QColor("#202020"));
        palette.setColor(QPalette::Text, QColor("#e0e0e0"));
        editor.setPalette(palette);
    }
    editor.setText("# ñandú, acción\n2->t1,ax:9,10-20 # escena\n3<-t1:6@Vol[10,100]\n4<-ax:9@Onda2 # sube\n"
                   "5->T1:7\n6->t1:255\n\t7->t1:8\t# tab\n9->t1:" + QString("10,").repeated(40) + "11 # larga\n"
                   "9->T1:" + QString("10,").repeated(10) + "11 #" + QString(" una palabra").repeated(12) + "\n");
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Without a warning the comparison would leave out the waves of warnings, so the text must
    // give one.
    QVERIFY(editor.warningCount() > 0);
    if (rejected)
        editor.markErrorLine(cursorLine);
    else
        editor.setTextCursor(editor.cursorAtLine(cursorLine));
    const QImage own = editor.viewport()->grab().toImage();
    // The same editor, with the same cursor and scrolling, is drawn a second time with the text
    // left to Qt, so the two images compare the ways of drawing alone.
    editor.setDrawsText(false);
    const QImage qt = editor.viewport()->grab().toImage();
    QCOMPARE(own.size(), qt.size());
    QCOMPARE(TextPixels::differingPixels(own, qt), 0);
}

// The wave of an error is drawn under the part of the line the error is about, and nowhere
// else on the line: read from the pixels, the red of the wave (a pure red, blended with the
// white behind it) lies between the part's ends.
void TestRuleEditor::errorWaveLiesUnderItsPart()
{
    QFETCH(QString, line);
    // The line stands second, after a comment; Annotated yields the text to set and the block and
    // columns of the marked part.
    const Annotated marked(QStringLiteral("# primera\n") + line);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(marked.text + QStringLiteral("\n# fin"));
    // The cursor goes to the last line, so the examined line has neither the current line's
    // background nor the delay of a line being typed.
    editor.setTextCursor(editor.cursorAtLine(3));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage image = editor.viewport()->grab().toImage();
    const QTextBlock block = editor.document()->findBlockByNumber(marked.block);
    const auto xAt = [&](int column) {
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + column);
        return editor.cursorRect(cursor).center().x();
    };
    const int left = xAt(marked.start);
    const int right = xAt(marked.end);
    const QRect rows = editor.cursorRect(QTextCursor(block));
    // Start values beyond both ends: if no pixel matches, last stays -1 and the first check fails.
    int first = image.width();
    int last = -1;
    for (int y = rows.top(); y <= rows.bottom() + 2 && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Green and blue are equal in red blended with white. Half-strength red is about
            // 255,128,128, a difference of 127, which exceeds 0x60, that is 96; a faint
            // 255,200,200 with 55 is passed over, and so is grey, with 0.
            if (pixel.green() == pixel.blue() && pixel.red() - pixel.green() > 0x60) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    QVERIFY2(last >= 0, "no wave");
    QVERIFY2(first >= left - 2 && last <= right + 2,
             qPrintable(QStringLiteral("wave %1-%2, part %3-%4").arg(first).arg(last).arg(left).arg(right)));
    // The span must cover three quarters of the part: for a part 40 pixels wide, at least 30.
    QVERIFY2(last - first >= (right - left) * 3 / 4, "the wave runs under the whole part");
}

void TestRuleEditor::keyRelaysOutItsBlockOnly_data()
{
    QTest::addColumn<int>("blockNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    // Block 3 is a "5->t1:7" again, as the three lines repeat; columns 0, 1 and 7 are its start,
    // inside and end. Block 5 is a comment, where Backspace at column 3 removes the n of nota.
    QTest::newRow("start") << 3 << 0 << int(Qt::Key_9);
    QTest::newRow("middle") << 3 << 1 << int(Qt::Key_0);
    QTest::newRow("end") << 3 << 7 << int(Qt::Key_1);
    QTest::newRow("delete in a comment") << 5 << 3 << int(Qt::Key_Backspace);
}

// A key inside a line, colours and all, lays out and repaints that line alone, not the view.
void TestRuleEditor::keyRelaysOutItsBlockOnly()
{
    QFETCH(int, blockNumber);
    QFETCH(int, column);
    QFETCH(int, key);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString("5->t1:7\n7<-t1:5@Vol\n# nota\n").repeated(30));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QTextBlock typed = editor.document()->findBlockByNumber(blockNumber);
    QTextCursor cursor(typed);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    editor.setTextCursor(cursor);
    QAbstractTextDocumentLayout *layout = editor.document()->documentLayout();
    // update asks for a repaint of an area and updateBlock for one block, so counting them shows
    // how far a key's change reaches.
    QSignalSpy wholeView(layout, &QAbstractTextDocumentLayout::update);
    QVector<int> blocks;
    connect(layout, &QAbstractTextDocumentLayout::updateBlock, this,
            [&blocks](const QTextBlock &block) { blocks.append(block.blockNumber()); });
    // The next block's line count would fall to 0 if the key threw its layout away.
    const QTextBlock next = typed.next();
    QVERIFY(next.layout()->lineCount() > 0);
    QTest::keyClick(&editor, Qt::Key(key));
    QCOMPARE(wholeView.count(), 0);
    QCOMPARE(blocks, QVector<int>{blockNumber});
    QVERIFY(next.layout()->lineCount() > 0);
    QVERIFY(typed.layout()->lineCount() > 0);
    QVERIFY(!typed.layout()->formats().isEmpty());
}

void TestRuleEditor::longLinesGetTheirMarkOnly()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    const QString sensors = QString("t1,").repeated(2000);
    // 2000 sensors make a line of over 6000 characters. It gets one range, the error's, whereas
    // the short line of eleven sensors gets more than ten.
    editor.setText("5->" + QString("t1,").repeated(10) + "t2:7\n5->" + sensors + "xx:7\n");
    QVERIFY(editor.coloursOf(editor.document()->firstBlock()).size() > 10);
    const QVector<QTextLayout::FormatRange> longRanges = editor.coloursOf(editor.document()->findBlockByNumber(1));
    QCOMPARE(longRanges.size(), 1);
    QCOMPARE(longRanges.first().format.underlineColor(), errorColour);
}

void TestRuleEditor::completionOffersNames()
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
    // Tab takes the first of the offered names and replaces the typed a, giving ax and not aax.
    QTest::keyClick(&editor, Qt::Key_Tab);
    QCOMPARE(editor.text(), QStringLiteral("5->ax"));
    QVERIFY(!completer->popup()->isVisible());
    QTest::keyClicks(&editor, ",g");
    QVERIFY(completer->popup()->isVisible());
    QTest::keyClick(&editor, Qt::Key_Escape);
    QVERIFY(!completer->popup()->isVisible());
    // Escape has left the typed g in place, so the z that follows makes gz.
    QTest::keyClicks(&editor, "z:7");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "7<-t1:5@o");
    // A small o finds Onda1, so the search does not heed case. With the list open Return takes the
    // name; with it closed, as above, Return starts a new line.
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionModel()->index(0, 0).data().toString(), QStringLiteral("Onda1"));
    QTest::keyClick(&editor, Qt::Key_Return);
    QCOMPARE(editor.text(), QStringLiteral("5->ax,gz:7\n7<-t1:5@Onda1"));
}

void TestRuleEditor::ctrlWheelZooms()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    QSignalSpy zoomed(&editor, &RuleEditor::zoomed);
    const qreal size = editor.font().pointSizeF();
    // An angle of 120 is one notch of a common wheel. The event goes to the viewport, where a
    // scroll area gets its wheel events.
    QWheelEvent wheel(QPointF(50, 50), editor.mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.viewport(), &wheel);
    QVERIFY(editor.font().pointSizeF() > size);
    QVERIFY(zoomed.count() > 0);
}

// The exact text is kept by patching it at each edit; after any mix of typing, pasting,
// removing, undoing and redoing it is the document's text.
void TestRuleEditor::textFollowsEveryEdit()
{
    ManualTime time;
    RuleEditor editor(time);
    editor.setText(QString::fromUtf8("5->t1:7\n7<-t1:5@Vol\v# x\n\n9<-ax:5@Onda1"));
    const QStringList pieces = {"a", "\n", "5->t1:", "\v", "# comentario\n\n", QString::fromUtf8("ñ\u0085"), "x y\n"};
    // The fixed seed gives the same 400 edits on each run, so a failure comes back.
    quint32 seed = 7;
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the upper 16 are used.
        return int((seed >> 16) % quint32(bound));
    };
    for (int step = 0; step < 400; ++step) {
        QTextCursor cursor(editor.document());
        const int size = editor.document()->characterCount() - 1;
        cursor.setPosition(next(size + 1));
        // Of five cases two insert, one replaces, one removes, and one undoes or redoes, so the
        // undo history is mixed with fresh edits.
        switch (next(5)) {
        case 0:
        case 1:
            cursor.insertText(pieces.at(next(pieces.size())));
            break;
        case 2:
            // Selects at most 11 characters on and stops at the end of the text, where a further
            // position would be refused.
            cursor.setPosition(qMin(size, cursor.position() + next(12)), QTextCursor::KeepAnchor);
            cursor.insertText(pieces.at(next(pieces.size())));
            break;
        case 3:
            cursor.setPosition(qMin(size, cursor.position() + next(12)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            break;
        default:
            next(2) ? editor.undo() : editor.redo();
            break;
        }
        // toPlainText() turns U+2028 and U+2029 into line feeds and no-break spaces into plain
        // ones, so the pieces hold none of them; otherwise the two texts would differ for that
        // reason alone.
        QCOMPARE(editor.text(), editor.toPlainText());
    }
    editor.selectAll();
    // Empties the text in a single edit, the case where the patch removes everything.
    editor.textCursor().removeSelectedText();
    QCOMPARE(editor.text(), QString());
}

QTEST_MAIN(TestRuleEditor)
#include "tst_ruleeditor.moc"
