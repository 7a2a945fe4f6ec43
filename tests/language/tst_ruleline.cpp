// SPDX-License-Identifier: GPL-3.0-or-later
// The one line model: where lines start and end, what kind each is and which parts it has;
// and what the editor builds on it: the words offered while typing, the words of a hover.
#include "base/textblocks.h"
#include "language/completioncontext.h"
#include "language/faulttable.h"
#include "language/linewalker.h"
#include "language/ruledescription.h"
#include "language/ruleline.h"

#include <QtTest>

namespace {

// "number:offset:text|terminator as hex" for every line.
QStringList walk(const QString &text)
{
    QStringList lines;
    // Each line becomes one string, such as "2:3:b|da" for the second line of "a\r\nb\r\n". The
    // callback returns true for every line so that the walk goes on to the end of the text.
    LineWalker::forEach(text, [&lines](const LineWalker::Line &line) {
        QString terminator;
        // The hex digits are joined without padding or a separator, so CR LF gives "da" and NEL
        // gives "85". A last line without a terminator leaves nothing after the bar.
        for (QChar c : line.terminator)
            terminator += QString::number(c.unicode(), 16);
        // The line's own text is added with + after both arg() calls, so a "%1" inside it cannot
        // be taken for a placeholder.
        lines << QStringLiteral("%1:%2:").arg(line.number).arg(line.offset) + line.text.toString() + QLatin1Char('|')
                     + terminator;
        return true;
    });
    return lines;
}

// Records the parts that RuleLine::read reports, in the order they arrive, as "name start+length".
// The rows below compare the whole list, so a part that is missing, added or out of order fails
// the test.
class PartNames final : public RulePartSink
{
public:
    QStringList parts;
    void part(RulePart part, int start, int length) override
    {
        // The enum value is the index here, so these names must stay in the order of RulePart's
        // enumerators. A new enumerator needs its name at the same place, or the lookup takes a
        // wrong name or reads past the array.
        static const char *names[] = {"id", "arrow", "sensor", "destination", "action", "mapping", "comment"};
        parts << QStringLiteral("%1 %2+%3").arg(QLatin1String(names[int(part)])).arg(start).arg(length);
    }
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" adds. QFETCH
// finds a column by its name and needs the exact type given to addColumn, so a change in one of
// the two slots must be made in the other.
class TestRuleLine : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void piecesGiveTheSameLines();
    void blocksHoldTheSameLines_data();
    void blocksHoldTheSameLines();
    void lineAroundAPosition_data();
    void lineAroundAPosition();
    void kindsAndParts_data();
    void kindsAndParts();
    void completion_data();
    void completion();
    void descriptions_data();
    void descriptions();
};

void TestRuleLine::lines_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty text: no line") << "" << QStringList{};
    // A break ends a line and does not start one: the text "\n" has one line, which is empty, and
    // no second line after it.
    QTest::newRow("one break: one empty line") << "\n" << QStringList{"1:0:|a"};
    QTest::newRow("last line without break") << "a\nb" << QStringList{"1:0:a|a", "2:2:b|"};
    QTest::newRow("CR LF is one break") << "a\r\nb\r\n" << QStringList{"1:0:a|da", "2:3:b|da"};
    // Only a CR directly before an LF joins with it. The first CR ends "a" at once, the second
    // forms one break with the LF and ends an empty line at offset 2, and "b" starts at 4.
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"1:0:a|d", "2:2:|da", "3:4:b|"};
    const QList<QPair<const char *, ushort>> breaks = {{"LF", 0x0a}, {"VT", 0x0b}, {"FF", 0x0c}, {"CR", 0x0d},
                                                       {"FS", 0x1c}, {"GS", 0x1d}, {"RS", 0x1e}, {"NEL", 0x85},
                                                       {"LINE SEPARATOR", 0x2028}, {"PARAGRAPH SEPARATOR", 0x2029}};
    for (const auto &b : breaks) {
        const QString name = QString::number(b.second, 16);
        // The rule takes offsets 0 to 6 and the break is the single unit at 7, so the second line
        // must start at 8 for every character of the list.
        QTest::addRow("%s", b.first) << QStringLiteral("5->t1:7") + QChar(b.second) + QStringLiteral("x y")
                                     << QStringList{"1:0:5->t1:7|" + name, "2:8:x y|"};
    }
    QTest::newRow("no-break space and tab are no breaks")
        << QString::fromUtf8("a\u00a0b\tc\n") << QStringList{QString::fromUtf8("1:0:a\u00a0b\tc|a")};
    // A character outside the first plane takes two units and offsets count units.
    QTest::newRow("surrogate pair") << QString::fromUtf8("# \U0001D400\nx y") << QStringList{QString::fromUtf8("1:0:# \U0001D400|a"), "2:5:x y|"};
    // clang-format on
}

void TestRuleLine::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(walk(text), lines);
}

// A file is walked in pieces as it is read: every cut gives the same lines.
void TestRuleLine::piecesGiveTheSameLines()
{
    // Seven lines, among them empty ones ended by CR LF, by U+2028 and by LF. The text holds the
    // places where a cut could do harm: between CR and LF, between two CRs and inside a surrogate
    // pair. It ends with a CR.
    const QString text = QString::fromUtf8("5->t1:7\r\n7<-t1:5@Vol\r\r\n\u2028# \U0001D400\v\nfin\r");
    const QStringList whole = walk(text);
    // Size 1 gives each unit its own piece and so splits each CR LF and the surrogate pair. The
    // largest size feeds the whole text at once.
    for (int size = 1; size <= text.size(); ++size) {
        QStringList pieces;
        LineWalker walker([&pieces](const LineWalker::Line &line) {
            QString terminator;
            for (QChar c : line.terminator)
                terminator += QString::number(c.unicode(), 16);
            pieces << QStringLiteral("%1:%2:").arg(line.number).arg(line.offset) + line.text.toString()
                          + QLatin1Char('|') + terminator;
            return true;
        });
        // mid() shortens the last piece when the size does not divide the length of the text.
        for (int at = 0; at < text.size(); at += size)
            walker.feed(QStringView(text).mid(at, size));
        // A CR at the end of a piece may be the first half of CR LF, so the walker can only know
        // that the closing "fin\r" is complete once it is told that nothing follows.
        walker.finish();
        QCOMPARE(pieces, whole);
    }
}

// The editor and the language server hold a text as blocks and walk the lines of each block
// on its own: together they are the text's own lines, and the empty line that the last block
// ends, when the text is empty or ends with a break.
void TestRuleLine::blocksHoldTheSameLines_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one rule") << "5->t1:7";
    QTest::newRow("LF at the end") << "5->t1:7\n";
    QTest::newRow("blocks of LF, CR and CR LF") << "a\nb\rc\r\nd";
    QTest::newRow("VT and FF inside blocks") << "a\vb\fc\nd\v\ne";
    QTest::newRow("VT at the end") << "a\nb\v";
    QTest::newRow("CR CR LF") << "a\r\r\nb";
    QTest::newRow("breaks only") << QStringLiteral("\n\v\r") + QChar(0x2028) + QChar(0x85) + QStringLiteral("\r\n");
    QTest::newRow("separators before LF") << QStringLiteral("# x") + QChar(0x2029) + QStringLiteral("\n7<-t1:5@Vol");
    // clang-format on
}

void TestRuleLine::blocksHoldTheSameLines()
{
    QFETCH(QString, text);
    QStringList whole;
    LineWalker::forEach(text, [&whole](const LineWalker::Line &line) {
        // Terminators are left out of this comparison, because the break that ends a block is not
        // part of the block's text and the walk of a block cannot see it.
        whole << QStringLiteral("%1:%2:").arg(line.number).arg(line.offset) + line.text.toString();
        return true;
    });
    // LineWalker::forEach reports no line after a final break, while the last block does hold one.
    // The missing entry is added by hand: "1:0:" for the empty text, "2:8:" for "5->t1:7\n".
    const bool endsOpen = text.isEmpty() || TextLines::isBreak(text.back());
    if (endsOpen)
        whole << QStringLiteral("%1:%2:").arg(whole.size() + 1).arg(text.size());
    QStringList inBlocks;
    int number = 1;
    qsizetype offset = 0;
    TextBlocks::forEach(text, [&](QStringView block, TextBlocks::Terminator terminator) {
        LineWalker::forEachInBlock(
            block,
            [&](const LineWalker::Line &line) {
                inBlocks << QStringLiteral("%1:%2:").arg(line.number).arg(line.offset) + line.text.toString();
                // A block can hold several lines, since VT or FF does not end it. The count is
                // therefore taken from the last line seen and not raised by one for each block.
                number = line.number + 1;
                return true;
            },
            number, offset);
        // The block's length leaves out its terminator, so that is added as well, with two units
        // for CR LF. In "a\nb\rc\r\nd" the blocks start at 0, 2, 4 and 7.
        offset += block.size() + TextBlocks::text(terminator).size();
    });
    QCOMPARE(inBlocks, whole);
}

void TestRuleLine::lineAroundAPosition_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("one line") << "5->t1:7" << 3 << 0 << 7;
    // The end is exclusive and is the offset of the terminator: in "a\vbcd\fe" position 3 lies in
    // "bcd", which runs from 2 up to the FF at 5.
    QTest::newRow("second of three") << "a\vbcd\fe" << 3 << 2 << 5;
    QTest::newRow("at a line's start") << "a\vbcd" << 2 << 2 << 5;
    // The position of a terminator belongs to the line it ends, not to the next one.
    QTest::newRow("at a terminator") << "abc\vd" << 3 << 0 << 3;
    // Behind a final break lies an empty line from 4 to 4, where a cursor can stand, although
    // LineWalker::forEach reports no line there.
    QTest::newRow("after a terminator at the end") << "abc\v" << 4 << 4 << 4;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    // clang-format on
}

void TestRuleLine::lineAroundAPosition()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, start);
    QFETCH(int, end);
    QCOMPARE(int(LineWalker::lineStart(text, position)), start);
    QCOMPARE(int(LineWalker::lineEnd(text, position)), end);
}

void TestRuleLine::kindsAndParts_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QStringList>("parts");
    const int send = int(RuleLine::Kind::Send);
    const int receive = int(RuleLine::Kind::Receive);
    QTest::newRow("blank") << "   " << int(RuleLine::Kind::Ignored) << false << QStringList{};
    QTest::newRow("free text") << "hola, mundo" << int(RuleLine::Kind::Ignored) << false << QStringList{};
    QTest::newRow("single word") << "abc" << int(RuleLine::Kind::SingleWord) << true << QStringList{};
    QTest::newRow("comment") << "  # 5->t1:7" << int(RuleLine::Kind::Comment) << false << QStringList{"comment 2+9"};
    // Both ends of a range are destinations of their own, so "9-12" gives 11+1 and 13+2. Commas,
    // the colon and the hyphen belong to no part.
    QTest::newRow("send")
        << "5->t1,ax:7,9-12 # a" << send << false
        << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "sensor 6+2", "destination 9+1", "destination 11+1",
                       "destination 13+2", "comment 16+3"};
    // Here the comment starts with the blank before the "#", at 19 with length 4. In a send rule
    // it starts at the "#" itself, as in the row above.
    QTest::newRow("receive")
        << "7<-t1:5@Vol[10,100] # v" << receive << false
        << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "id 6+1", "action 8+3", "mapping 12+2", "mapping 15+3",
                       "comment 19+4"};
    QTest::newRow("receive, one mapping value, Spanish action")
        << "9<-ax:5@Onda1[100]" << receive << false
        << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "id 6+1", "action 8+5", "mapping 14+3"};
    // Wrong words are left uncoloured; the line's shape still gives its parts.
    QTest::newRow("error: sensor") << "5->T1,ax:7" << send << true
                                   << QStringList{"id 0+1", "arrow 1+2", "sensor 6+2", "destination 9+1"};
    QTest::newRow("error: action") << "3<-t1:5@Volumen" << receive << true
                                   << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "id 6+1"};
    // An arrow counts even inside a comment, which makes this line both kinds at once and an
    // error. Its parts are still those of the send rule.
    QTest::newRow("both arrows") << "5->t1:7 # <-" << int(RuleLine::Kind::SendAndReceive) << true
                                 << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "destination 6+1", "comment 8+4"};
    QTest::newRow("surrogate pair in a comment")
        << QString::fromUtf8("5->t1:7 # \U0001D400") << send << false
        << QStringList{"id 0+1", "arrow 1+2", "sensor 3+2", "destination 6+1", "comment 8+4"};
    // clang-format on
}

void TestRuleLine::kindsAndParts()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(bool, error);
    QFETCH(QStringList, parts);
    PartNames names;
    const RuleLine rule = RuleLine::read(line, &names);
    QCOMPARE(int(rule.kind), kind);
    QCOMPARE(rule.isError(), error);
    QCOMPARE(names.parts, parts);
    // The number 4 is arbitrary and only has to come back in the sentence. The sentence is also
    // asked for when the line has no fault, but nothing is then checked about it.
    const QString message = FaultTable::sentence(rule.fault.kind, 4, line);
    if (error)
        QVERIFY2(message.contains(QStringLiteral("4 \"") + line + QLatin1Char('"')), qPrintable(message));
    // Reading without parts gives the same result.
    const RuleLine bare = RuleLine::read(line);
    QCOMPARE(int(bare.fault.kind), int(rule.fault.kind));
    QCOMPARE(bare.fault.start, rule.fault.start);
    QCOMPARE(bare.fault.length, rule.fault.length);
}

void TestRuleLine::completion_data()
{
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("prefix");
    // The kinds are compared as int, so that the enum need not be known to Qt's meta type system
    // to serve as a column.
    const int none = int(CompletionContext::Kind::None);
    const int sensor = int(CompletionContext::Kind::Sensor);
    const int action = int(CompletionContext::Kind::Action);
    const int device = int(CompletionContext::Kind::Device);
    QTest::newRow("after ->") << "5->" << sensor << 0;
    QTest::newRow("after -> with a word begun") << "5->a" << sensor << 1;
    QTest::newRow("after a comma of the sensor list") << "5->t1,g" << sensor << 1;
    QTest::newRow("after <-") << "7<-t" << sensor << 1;
    QTest::newRow("after @") << "7<-t1:5@Re" << action << 2;
    QTest::newRow("device: start of the line") << "" << device << 0;
    QTest::newRow("device: begun at the start") << "12" << device << 2;
    QTest::newRow("device: destination") << "5->t1:" << device << 0;
    QTest::newRow("device: after a comma of the destinations") << "5->t1:7,1" << device << 1;
    QTest::newRow("device: end of a range") << "5->t1:9-1" << device << 1;
    QTest::newRow("device: sender of a receive rule") << "7<-t1:5" << device << 1;
    // The length of the word before the cursor is reported even where nothing is offered, so a row
    // with no kind still has a prefix.
    QTest::newRow("nothing: letters where a device goes") << "5->t1:a" << none << 1;
    QTest::newRow("nothing: a mapping") << "7<-t1:5@Vol[1" << none << 1;
    QTest::newRow("nothing: a comment") << "# 5" << none << 1;
    QTest::newRow("nothing: free text") << "hola, mundo" << none << 5;
    // clang-format on
}

void TestRuleLine::completion()
{
    QFETCH(QString, before);
    QFETCH(int, kind);
    QFETCH(int, prefix);
    // The start value of -1 is no possible length, so a call that left it unset would fail the
    // comparison.
    int length = -1;
    QCOMPARE(int(CompletionContext::at(before, &length)), kind);
    QCOMPARE(length, prefix);
    // Spanish first, then the English words the Spanish list does not hold.
    const QStringList actions = CompletionContext::words(CompletionContext::Kind::Action);
    QCOMPARE(actions.first(), QStringLiteral("Reproducir"));
    QCOMPARE(actions.count(QStringLiteral("Vol")), 1);
    // "Vol" above stands for a word that both languages share and that must appear once. If "Play"
    // were missing, indexOf would give -1 and this check would fail.
    QVERIFY(actions.indexOf(QStringLiteral("Play")) > actions.indexOf(QStringLiteral("VolRuido")));
}

void TestRuleLine::descriptions_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("words");
    // The mask adds one bit for each sensor: 1 for t1 and 128 for ax make 129. The last
    // destination is joined with "y", and a range is written with an en dash.
    QTest::newRow("send") << "5->t1,ax:7,9-12" << QString::fromUtf8("envía t1, ax (máscara 129) a 7 y 9–12");
    QTest::newRow("send to three") << "5->rz:2-254,9,10" << QString::fromUtf8("envía rz (máscara 32768) a 2–254, 9 y 10");
    QTest::newRow("receive with mapping") << "7<-t1:5@Vol[10,100]"
                                          << QString::fromUtf8("recibe t1 de 5 → Vol (código 5), mapeo 10–100");
    QTest::newRow("receive, one value") << "7<-t1:5@Vol[100]" << QString::fromUtf8("recibe t1 de 5 → Vol (código 5), mapeo 100");
    QTest::newRow("receive, Spanish after Delay1") << "9<-ax:5@Onda2 # sube"
                                                   << QString::fromUtf8("recibe ax de 5 → Onda2 (código 14)");
    // Comments and faulty lines have no description. The second row is faulty because destination
    // 1 is below the lowest allowed value, 2.
    QTest::newRow("comment") << "# 5->t1:7" << QString();
    QTest::newRow("error") << "5->t1:1" << QString();
    // clang-format on
}

void TestRuleLine::descriptions()
{
    QFETCH(QString, line);
    QFETCH(QString, words);
    QCOMPARE(RuleDescription::describe(line, RuleLine::read(line)), words);
}

// Nothing here needs an application object or an event loop, so the main function is made without
// one.
QTEST_APPLESS_MAIN(TestRuleLine)
#include "tst_ruleline.moc"
