// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks of a text as an editor holds them: LF, CR and CR LF end one, nothing else does.
#include "base/textblocks.h"

#include <QtTest>

// Checks how TextBlocks splits a text and how it turns line breaks into LF. Expected blocks are
// written as the block, a bar and the name of its terminator, so "a|CRLF" is an "a" ended by CR LF
// and "d|" is a last block with no terminator. Each test slot takes its rows from the _data slot
// of the same name.
class TestTextBlocks : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void withLineFeeds_data();
    void withLineFeeds();
};

void TestTextBlocks::blocks_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("empty: one empty block") << "" << QStringList{"|"};
    QTest::newRow("LF at the end: an empty last block") << "a\n" << QStringList{"a|LF", "|"};
    QTest::newRow("LF, CR, CR LF") << "a\nb\rc\r\nd" << QStringList{"a|LF", "b|CR", "c|CRLF", "d|"};
    // The first CR is followed by another CR, so it ends a block alone; the second joins the LF,
    // leaving an empty block between them.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a|CR", "|CRLF", "b|"};
    QTest::newRow("LF CR: two breaks") << "a\n\rb" << QStringList{"a|LF", "|CR", "b|"};
    QTest::newRow("CR at the end") << "a\r" << QStringList{"a|CR", "|"};
    QTest::newRow("other breaks of rule lines stay inside")
        << QStringLiteral("a\vb\fc") + QChar(0x85) + QChar(0x2028) + QChar(0x2029) + QStringLiteral("\x1c")
        << QStringList{QStringLiteral("a\vb\fc") + QChar(0x85) + QChar(0x2028) + QChar(0x2029) + QStringLiteral("\x1c|")};
    // clang-format on
}

void TestTextBlocks::blocks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    // Indexed by the Terminator's integer value, so the names have to keep the enumerators' order.
    static const char *const names[] = {"", "LF", "CR", "CRLF"};
    QStringList found;
    QString joined;
    TextBlocks::forEach(text, [&](QStringView block, TextBlocks::Terminator terminator) {
        found << block.toString() + QLatin1Char('|') + QLatin1String(names[int(terminator)]);
        // Joining each block with its terminator's text has to rebuild the input exactly, which
        // shows that no character is lost or doubled.
        joined += block.toString() + TextBlocks::text(terminator);
    });
    QCOMPARE(found, blocks);
    QCOMPARE(joined, text);
}

void TestTextBlocks::withLineFeeds_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // A vertical tab is not a block end and passes through unchanged.
    QTest::newRow("none") << "a\vb" << "a\vb";
    QTest::newRow("CR LF and lone CR") << "a\r\nb\rc\n" << "a\nb\nc\n";
    // Two breaks give two line feeds: one for the lone CR, one for the CR LF pair.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << "a\n\nb";
    QTest::newRow("LF CR") << "a\n\rb" << "a\n\nb";
    // clang-format on
}

void TestTextBlocks::withLineFeeds()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(TextBlocks::withLineFeeds(text), plain);
}

QTEST_GUILESS_MAIN(TestTextBlocks)
#include "tst_textblocks.moc"
