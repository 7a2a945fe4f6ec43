// SPDX-License-Identifier: GPL-3.0-or-later
// The document model: its blocks through any edit, whether it holds its text or reads it
// from another, and what it answers about the whole: line numbers, the rules of a device,
// the routing warnings kept on their blocks between checks.
#include "language/ruledocument.h"

#include <QtTest>

namespace {

// Where a block and column fall in a text broken only at LF, CR and CR LF.
int offsetOf(const QString &text, TextPosition position)
{
    // A CR directly before an LF is stepped over so that the pair counts as one break at its LF.
    // For block 1, column 0 of "a\r\nb" the scan passes the pair and stops at offset 3. The column
    // is added unchecked, so callers must pass a position already clamped to the text.
    int block = 0;
    int i = 0;
    while (block < position.block && i < text.size()) {
        if (text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'))
            ++block;
        ++i;
    }
    return i + position.column;
}

// Every answer of a model after edits against one that read the same text afresh.
void compareWithFresh(const RuleDocument &document, const RuleDocument &fresh)
{
    // Compared first because a mismatch returns here, which keeps the block numbers used below
    // valid in both documents.
    QCOMPARE(document.blockCount(), fresh.blockCount());
    QCOMPARE(document.totals().errors(), fresh.totals().errors());
    QCOMPARE(document.totals().extraLines(), fresh.totals().extraLines());
    QCOMPARE(document.totals().devicesWithRules(), fresh.totals().devicesWithRules());
    for (int block = 0; block < document.blockCount(); ++block) {
        QCOMPARE(document.firstLineOf(block), fresh.firstLineOf(block));
        QCOMPARE(document.blockOfLine(document.firstLineOf(block) + document.facts(block).lines() - 1), block);
    }
    QCOMPARE(document.warnings(), fresh.warnings());
    // Has to follow the call to warnings(), which brings the routing check up to date on both
    // sides. Before it, a document checked earlier could hold a count that the fresh one does not
    // have yet.
    QCOMPARE(document.checkedWarningCount(), fresh.checkedWarningCount());
    for (int device : fresh.totals().devicesWithRules())
        QCOMPARE(document.rulesOf(device), fresh.rulesOf(device));
}

// The blocks of a text kept as the editor keeps them: broken at LF only.
class BlockList : public RuleDocument::TextSource
{
public:
    QString blockText(int block) const override { return blocks.at(block); }
    // Must hold the new text before the document is told of an edit, as the document reads its
    // blocks through blockText.
    QStringList blocks;
};

// Writes each place as block.index:line, where index is the line within its block, from 0, and
// line is the number in the whole text, from 1. No places give an empty string.
QString placesOf(const QVector<RuleDocument::RulePlace> &places)
{
    QStringList found;
    for (const RuleDocument::RulePlace &place : places)
        found << QStringLiteral("%1.%2:%3").arg(place.block).arg(place.index).arg(place.line);
    return found.join(QLatin1Char(' '));
}

} // namespace

// Fixed rows pin single edits and lookups with known answers; the two random slots instead compare
// the edited document with a new one built from the same text after each step. One of these edits
// by position through replace, the other hands over whole blocks through replaceBlocks while the
// text stays in a BlockList.
class TestRuleDocument : public QObject
{
    Q_OBJECT
private slots:
    void editsKeepTheBlocks_data();
    void editsKeepTheBlocks();
    void randomEditsMatchAFreshRead();
    void blocksFromASourceMatchAFreshRead();
    void rulesOfADevice_data();
    void rulesOfADevice();
    void warningsStayOnTheirBlocksUntilChecked();
    void linesOfBlocksWithSeveralLines();
};

void TestRuleDocument::editsKeepTheBlocks_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fromBlock");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("toBlock");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("blocks");
    QTest::newRow("type a character") << "5->t1:7\nabc" << 1 << 1 << 1 << 1 << "x" << "5->t1:7\naxbc" << 2;
    QTest::newRow("break a line") << "5->t1:7" << 0 << 3 << 0 << 3 << "\n" << "5->\nt1:7" << 2;
    QTest::newRow("join two lines") << "a\nb\nc" << 0 << 1 << 1 << 0 << "" << "ab\nc" << 2;
    // The removed stretch holds a CR LF and a lone CR, two breaks, and the inserted text brings
    // one, so 4 blocks become 3.
    QTest::newRow("replace across lines") << "a\r\nb\rc\nd" << 0 << 1 << 2 << 0 << "X\nY" << "aX\nYc\nd" << 3;
    // The edit is in block 1, yet it changes the break that ends block 0: the CR before it and the
    // new LF become one break, so the count stays 2.
    QTest::newRow("LF after a CR makes CR LF") << "a\rb" << 1 << 0 << 1 << 0 << "\n" << "a\r\nb" << 2;
    QTest::newRow("removing between CR and LF joins them") << "a\r\n\nb" << 1 << 0 << 1 << 0 << "" << "a\r\n\nb" << 3;
    // A text that ends in a break still has an empty block after it, hence 2.
    QTest::newRow("an empty block between CR and LF") << "a\r\nb" << 1 << 0 << 1 << 1 << "" << "a\r\n" << 2;
    QTest::newRow("CR typed before an LF") << "a\nb" << 0 << 1 << 0 << 1 << "\r" << "a\r\nb" << 2;
    // Both positions clamp to the end of the only block, so the edit is a plain append.
    QTest::newRow("past the end is the end") << "a" << 5 << 0 << 9 << 9 << "b" << "ab" << 1;
    QTest::newRow("either order") << "abc" << 0 << 2 << 0 << 1 << "" << "ac" << 1;
    // An empty document still has one block, not zero.
    QTest::newRow("empty the document") << "a\nb" << 0 << 0 << 1 << 1 << "" << "" << 1;
    // clang-format on
}

void TestRuleDocument::editsKeepTheBlocks()
{
    QFETCH(QString, text);
    QFETCH(int, fromBlock);
    QFETCH(int, fromColumn);
    QFETCH(int, toBlock);
    QFETCH(int, toColumn);
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    QFETCH(int, blocks);
    RuleDocument document(text);
    document.replace({fromBlock, fromColumn}, {toBlock, toColumn}, inserted);
    QCOMPARE(document.text(), result);
    QCOMPARE(document.blockCount(), blocks);
    // Reading the expected text afresh also checks the count written in the row.
    QCOMPARE(document.blockCount(), RuleDocument(result).blockCount());
}

// After any mix of edits the document is what reading its text afresh gives: the same text,
// blocks, facts, counts, line numbers and warnings.
void TestRuleDocument::randomEditsMatchAFreshRead()
{
    // Mixes CR LF, lone CR and LF, which end a block, with \v, which starts a new line inside the
    // same block.
    QString text = QString::fromUtf8("5->t1:7\r\n7<-t1:5@Vol\v# x\r\rabc\n9<-ax:5@Onda1\n");
    RuleDocument document(text);
    const QStringList pieces = {"a",
                                "\n",
                                "\r",
                                "\r\n",
                                "5->t1:",
                                "7<-t1:5@Vol",
                                "\v",
                                "# c\n\n",
                                QString::fromUtf8("ñ\u2028"),
                                "x y\n",
                                QString::fromUtf8("\U0001F3B5")};
    // A fixed seed gives the same edits on each run, so a failing step can be repeated.
    quint32 seed = 11;
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper 16 bits because the low bits of such a generator repeat after short
        // cycles. The bound must be above 0.
        return int((seed >> 16) % quint32(bound));
    };
    const auto anywhere = [&]() {
        // May pick one block past the last, and a column one past the end of its block, so that
        // clamp has work to do.
        const int block = next(document.blockCount() + 1);
        const int length = block < document.blockCount() ? int(document.blockText(block).size()) : 0;
        return TextPosition{block, next(length + 2)};
    };
    for (int step = 0; step < 600; ++step) {
        TextPosition from = document.clamp(anywhere());
        TextPosition to = next(3) == 0 ? from : document.clamp(anywhere());
        // RuleDocument::replace accepts either order, but the mirror edit on the string needs a
        // length that is not negative.
        if (to < from)
            std::swap(from, to);
        const QString inserted = next(4) == 0 ? QString() : pieces.at(next(pieces.size()));
        // Both offsets must be taken from the text as it was before the edit, since the positions
        // refer to that state.
        const int start = offsetOf(text, from);
        text.replace(start, offsetOf(text, to) - start, inserted);
        document.replace(from, to, inserted);
        QCOMPARE(document.text(), text);
        const RuleDocument fresh(text);
        // A mismatch in these comparisons ends the test at its step, whereas one inside
        // compareWithFresh returns from that helper alone and the loop would go on.
        QCOMPARE(document.blockCount(), fresh.blockCount());
        QCOMPARE(document.totals().errors(), fresh.totals().errors());
        QCOMPARE(document.totals().devicesWithRules(), fresh.totals().devicesWithRules());
        compareWithFresh(document, fresh);
    }
}

// The editor's way: the text lives elsewhere, and an edit hands over the blocks it left, whole.
void TestRuleDocument::blocksFromASourceMatchAFreshRead()
{
    QString text = QString::fromUtf8("5->t1:7\n7<-t1:5@Vol\v# x\n\nabc\n9<-ax:5@Onda1\n");
    BlockList source;
    source.blocks = text.split(QLatin1Char('\n'));
    // The document keeps reading from source, which is declared first and so outlives it.
    RuleDocument document(&source);
    document.setText(text);
    const QStringList pieces = {"a",
                                "\n",
                                "5->t1,ax:",
                                "7<-t1:5@Vol",
                                "9<-ax:5@Onda1\n",
                                "\v",
                                "# c\n\n",
                                QString::fromUtf8("ñ\u2028"),
                                "x y\n",
                                "7,9-12",
                                QString::fromUtf8("\U0001F3B5")};
    quint32 seed = 7;
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    // The number of LFs before an offset is the number of its block, as blocks here break at LF
    // only. The pieces above therefore contain no CR.
    const auto blockAt = [](const QString &in, int offset) { return int(in.leftRef(offset).count(QLatin1Char('\n'))); };
    for (int step = 0; step < 500; ++step) {
        int from = next(int(text.size()) + 1);
        int to = next(3) == 0 ? from : next(int(text.size()) + 1);
        if (to < from)
            std::swap(from, to);
        const QString inserted = next(4) == 0 ? QString() : pieces.at(next(pieces.size()));
        const int first = blockAt(text, from);
        // Counts the old blocks the edit touches, both ends included, and so has to run before the
        // text changes. Removing the first LF of "a\nb\nc" gives first 0 and removed 2; afterwards
        // added is 1 and the block handed over is "ab".
        const int removed = blockAt(text, to) - first + 1;
        text.replace(from, to - from, inserted);
        source.blocks = text.split(QLatin1Char('\n'));
        const int added = blockAt(text, from + int(inserted.size())) - first + 1;
        document.replaceBlocks(first, removed, QStringList(source.blocks.mid(first, added)).join(QLatin1Char('\n')));
        // Checks in about one step of five, so the comparison below meets documents checked just
        // now as well as ones whose check is still due.
        if (next(5) == 0)
            document.checkRouting();
        QCOMPARE(document.text(), text);
        compareWithFresh(document, RuleDocument(text));
    }
}

void TestRuleDocument::rulesOfADevice_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("places"); // block.index:line of each rule
    QTest::newRow("send and receive rules") << "# c\n5->t1:7\n7<-t1:5@Vol\n5<-ax:7@Vol" << 5 << "1.0:2 3.0:4";
    QTest::newRow("a receiver") << "# c\n5->t1:7\n7<-t1:5@Vol\n5<-ax:7@Vol" << 7 << "2.0:3";
    // A rule belongs to the device it starts with; being named as destination or sender gives a
    // device no rule.
    QTest::newRow("only named as a destination") << "5->t1:7" << 7 << "";
    QTest::newRow("only named as a sender") << "7<-t1:5@Vol" << 5 << "";
    QTest::newRow("a rejected rule is not one") << "5->t1:0\n5->t1:7" << 5 << "1.0:2";
    QTest::newRow("lines after a block of several") << "a\v5->t1:7\nx\v\v\n7<-t1:5@Vol" << 7 << "2.0:6";
    QTest::newRow("the second line of a block") << "a\v5->t1:7\nx\v\v\n7<-t1:5@Vol" << 5 << "0.1:2";
    QTest::newRow("none") << "" << 5 << "";
    // clang-format on
}

void TestRuleDocument::rulesOfADevice()
{
    QFETCH(QString, text);
    QFETCH(int, device);
    QFETCH(QString, places);
    const RuleDocument document(text);
    QCOMPARE(placesOf(document.rulesOf(device)), places);
    const QVector<RuleDocument::RulePlace> all = document.rulesOf(device);
    // Lines count from 1, which leaves 0 free to mean that the device has no rule.
    QCOMPARE(document.firstRuleLine(device), all.isEmpty() ? 0 : all.first().line);
}

// Between checks a warning goes where its block goes, and a block read again has none; a
// check says which blocks changed.
void TestRuleDocument::warningsStayOnTheirBlocksUntilChecked()
{
    RuleDocument document(QStringLiteral("# top\n9<-ax:5@Onda1\n5->t1:7\n7<-t1:5@Vol"));
    // Block 1 is warned because 5 sends no ax to 9. The result lists the blocks whose warnings
    // changed, not all that have one.
    QCOMPARE(document.checkRouting(), QVector<int>{1});
    QVERIFY(document.routingChecked());
    QCOMPARE(document.checkedWarningCount(), 1);
    // A kept warning counts its line from the start of its block, so it stays right when the block
    // moves. The list from warnings() below numbers lines through the whole text.
    QCOMPARE(document.checkedWarningsOf(1).value(0).line, 0);

    document.replace({0, 5}, {0, 5}, QStringLiteral("\n# c\v"));
    QVERIFY(!document.routingChecked());
    QVERIFY(document.checkedWarningsOf(1).isEmpty());
    QCOMPARE(document.checkedWarningsOf(2).size(), 1);
    QCOMPARE(document.checkedWarningCount(), 1);
    QCOMPARE(document.warnings().value(0).line, 4);
    // Empty because the warning is the same as before and has merely moved with its block.
    QCOMPARE(document.checkRouting(), QVector<int>());

    // 5 now sends ax to 7 to 9, of whom 9 takes it: the warning goes at the next check.
    document.replace({3, 5}, {3, 5}, QStringLiteral(",ax"));
    document.replace({3, 10}, {3, 10}, QStringLiteral("-9"));
    QCOMPARE(document.blockText(3), QStringLiteral("5->t1,ax:7-9"));
    // The edits to block 3 have removed the cause, but the warning on block 2 stays until the next
    // check.
    QCOMPARE(document.checkedWarningsOf(2).size(), 1);
    QCOMPARE(document.checkRouting(), QVector<int>{2});
    QCOMPARE(document.checkedWarningCount(), 0);

    // The warned block itself edited loses its warnings at once.
    document.replace({3, 3}, {3, 8}, QStringLiteral("t1"));
    // With ax gone from the send rule, block 2 is warned again although it was not edited itself.
    QCOMPARE(document.checkRouting(), QVector<int>{2});
    document.replace({2, 13}, {2, 13}, QStringLiteral(" # x"));
    QCOMPARE(document.checkedWarningCount(), 0);
    QCOMPARE(document.diagnosticsOf(2).size(), 0);
    // Asking through warningsOf runs the check that is due, while diagnosticsOf reports what is
    // already kept. That is why the same diagnosticsOf call gives 0 before this line and 1 after
    // it.
    QCOMPARE(document.warningsOf(2).size(), 1);
    QCOMPARE(document.diagnosticsOf(2).size(), 1);
}

// Line numbers follow a block that gains or loses lines, asked for in any order.
void TestRuleDocument::linesOfBlocksWithSeveralLines()
{
    RuleDocument document(QStringLiteral("a\nb\v\vc\nd\ne"));
    QCOMPARE(document.firstLineOf(3), 6);
    QCOMPARE(document.blockOfLine(3), 1);
    QCOMPARE(document.blockOfLine(5), 2);
    QCOMPARE(document.blockOfLine(7), -1);
    QCOMPARE(document.blockOfLine(0), -1);
    // Takes out one \v, so the blocks after it move up by a line. The later block is asked for
    // first, then an earlier one, so that an answer cannot depend on the order of the questions.
    document.replace({1, 1}, {1, 2}, QString());
    QCOMPARE(document.firstLineOf(3), 5);
    QCOMPARE(document.firstLineOf(1), 2);
    document.replace({0, 0}, {0, 0}, QStringLiteral("\f"));
    QCOMPARE(document.firstLineOf(2), 5);
    QCOMPARE(document.firstLineOf(3), 6);
    QCOMPARE(document.rule(0, 0).kind, RuleLine::Kind::Ignored);
    QCOMPARE(document.rule(1, 1).kind, RuleLine::Kind::SingleWord);
    // A diagnostic carries the line in the whole text, here 5 for "d", unlike the warnings from
    // checkedWarningsOf.
    QCOMPARE(document.diagnosticsOf(2).value(0).line, 5);
}

QTEST_APPLESS_MAIN(TestRuleDocument)
#include "tst_ruledocument.moc"
