// SPDX-License-Identifier: GPL-3.0-or-later
// How the rule editor paints: only the blocks on screen are coloured, the editor or Qt draws
// each block, the same pixels either way, the error's wave under its part, and a key lays out
// and repaints its own block alone.
#include "faultcases.h"
#include "showneditor.h"
#include "textpixels.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

namespace {

// Whether the block's layout holds its colours (Qt draws it) or its fonts alone (the editor
// draws it).
bool layoutHoldsColours(const QTextBlock &block)
{
    const QVector<QTextLayout::FormatRange> ranges = block.layout()->formats();
    return std::any_of(ranges.cbegin(), ranges.cend(), [](const QTextLayout::FormatRange &range) {
        return range.format.hasProperty(QTextFormat::ForegroundBrush);
    });
}

} // namespace

class TestEditorPaint : public QObject
{
    Q_OBJECT
private slots:
    void onlyVisibleBlocksAreColoured();
    void selectedBlocksAreQts();
    void errorWaveLiesUnderItsPart_data() { addFaultRows(false); }
    void errorWaveLiesUnderItsPart();
    void ownDrawingKeepsQtsPixels_data();
    void ownDrawingKeepsQtsPixels();
    void keyRelaysOutItsBlockOnly_data();
    void keyRelaysOutItsBlockOnly();
};

void TestEditorPaint::onlyVisibleBlocksAreColoured()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString("5->t1:7\n").repeated(5000));
    const QTextBlock far = editor.document()->findBlockByNumber(4000);
    QVERIFY(editor.document()->firstBlock().layout()->formats().size() > 0);
    QVERIFY(far.layout()->formats().isEmpty());
    QTextCursor cursor(far);
    editor.setTextCursor(cursor);
    editor.centerCursor();
    QVERIFY(far.layout()->formats().size() > 0);
}

// Qt draws the blocks a selection reaches; the editor draws the rest, the current line with
// its background among them, and a block goes back to the editor when the selection leaves it.
void TestEditorPaint::selectedBlocksAreQts()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(QString("5->t1:7\n7<-t1:5@Vol\n# nota\n").repeated(4));
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto block = [&editor](int number) { return editor.document()->findBlockByNumber(number); };
    QVERIFY(!layoutHoldsColours(block(0)));
    QVERIFY(!layoutHoldsColours(block(4)));
    QVERIFY(!editor.coloursShown(block(4)).isEmpty());

    QTextCursor selection(block(3));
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
    done.setCommitString(QString());
    QApplication::sendEvent(&editor, &done);
    QVERIFY(!layoutHoldsColours(block(8)));
    // Both ways of drawing in one paint.
    QVERIFY(!editor.grab().isNull());
}

// The wave of an error is drawn under the part of the line the error is about, and nowhere
// else on the line: read from the pixels, the red of the wave (a pure red, blended with the
// white behind it) lies between the part's ends.
void TestEditorPaint::errorWaveLiesUnderItsPart()
{
    QFETCH(QString, line);
    const Annotated marked(QStringLiteral("# primera\n") + line);
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText(marked.text + QStringLiteral("\n# fin"));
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
    int first = image.width();
    int last = -1;
    for (int y = rows.top(); y <= rows.bottom() + 2 && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.green() == pixel.blue() && pixel.red() - pixel.green() > 0x60) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    QVERIFY2(last >= 0, "no wave");
    QVERIFY2(first >= left - 2 && last <= right + 2,
             qPrintable(QStringLiteral("wave %1-%2, part %3-%4").arg(first).arg(last).arg(left).arg(right)));
    QVERIFY2(last - first >= (right - left) * 3 / 4, "the wave runs under the whole part");
}

void TestEditorPaint::ownDrawingKeepsQtsPixels_data()
{
    // clang-format off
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
    // clang-format on
}

// The view as the editor draws it and as Qt draws it, every block with every range, is the
// same to the pixel: colours, waves, the current and the rejected line, a wrapped line.
void TestEditorPaint::ownDrawingKeepsQtsPixels()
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
                   "5->T1:7\n6->t1:255\n\t7->t1:8\t# tab\n9->t1:"
                   + QString("10,").repeated(40)
                   + "11 # larga\n"
                     "9->T1:"
                   + QString("10,").repeated(10) + "11 #" + QString(" una palabra").repeated(12) + "\n");
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.warningCount() > 0);
    if (rejected)
        editor.markErrorLine(cursorLine);
    else
        editor.setTextCursor(editor.cursorAtLine(cursorLine));
    const QImage own = editor.viewport()->grab().toImage();
    editor.setDrawsText(false);
    const QImage qt = editor.viewport()->grab().toImage();
    QCOMPARE(own.size(), qt.size());
    QCOMPARE(TextPixels::differingPixels(own, qt), 0);
}

void TestEditorPaint::keyRelaysOutItsBlockOnly_data()
{
    // clang-format off
    QTest::addColumn<int>("blockNumber");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::newRow("start") << 3 << 0 << int(Qt::Key_9);
    QTest::newRow("middle") << 3 << 1 << int(Qt::Key_0);
    QTest::newRow("end") << 3 << 7 << int(Qt::Key_1);
    QTest::newRow("delete in a comment") << 5 << 3 << int(Qt::Key_Backspace);
    // clang-format on
}

// A key inside a line, colours and all, lays out and repaints that line alone, not the view.
void TestEditorPaint::keyRelaysOutItsBlockOnly()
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
    QSignalSpy wholeView(layout, &QAbstractTextDocumentLayout::update);
    QVector<int> blocks;
    connect(layout, &QAbstractTextDocumentLayout::updateBlock, this,
            [&blocks](const QTextBlock &block) { blocks.append(block.blockNumber()); });
    const QTextBlock next = typed.next();
    QVERIFY(next.layout()->lineCount() > 0);
    QTest::keyClick(&editor, Qt::Key(key));
    QCOMPARE(wholeView.count(), 0);
    QCOMPARE(blocks, QVector<int>{blockNumber});
    QVERIFY(next.layout()->lineCount() > 0);
    QVERIFY(typed.layout()->lineCount() > 0);
    QVERIFY(!typed.layout()->formats().isEmpty());
}

QTEST_MAIN(TestEditorPaint)
#include "tst_editorpaint.moc"
