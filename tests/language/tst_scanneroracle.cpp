// SPDX-License-Identifier: GPL-3.0-or-later
// The linear rule scanners against the rules' shapes as regular expressions, run by a Unicode regex engine.
#include "language/receiverule.h"
#include "language/sendrule.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The scanners read ASCII digits only; where a line holds digits of another script
// the pattern's \d would differ on purpose, so such lines are not compared.
bool hasNonAsciiDigit(const QString &line)
{
    // This goes by UTF-16 unit. The halves of a surrogate pair are not digits, so a line with the
    // letter U+1D400 is still compared.
    for (QChar c : line) {
        if (c.isDigit() && c.unicode() > 127)
            return true;
    }
    return false;
}

// Both sides are reduced to this form. Without a match the list stays empty on either side, so the
// two can be compared without a special case.
struct Groups
{
    bool matched = false;
    QStringList groups; // "<none>" for a group that took no part
};

// A group that took no part and one that matched empty text both read as an empty string from
// captured(); this marker keeps them apart.
const QString none = QStringLiteral("<none>");

Groups fromRegex(const char *pattern, int count, const QString &line)
{
    // Compiled expressions are kept for the whole run, keyed by the pattern's text, so the
    // thousands of generated lines do not compile them again.
    static QHash<QByteArray, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        // With this option \s and \w follow Unicode, so U+00A0 and U+3000 count as spaces. It
        // widens \d as well, hence hasNonAsciiDigit.
        it = cache.insert(pattern, QRegularExpression(QString::fromLatin1(pattern),
                                                      QRegularExpression::UseUnicodePropertiesOption));
    }
    const QRegularExpressionMatch m = it->match(line);
    Groups g;
    g.matched = m.hasMatch();
    if (g.matched) {
        // Group 0 is the whole match, so the list starts at 1. capturedStart is -1 for a group
        // that took no part.
        for (int i = 1; i <= count; ++i)
            g.groups.append(m.capturedStart(i) < 0 ? none : m.captured(i));
    }
    return g;
}

QString group(QStringView text, bool present = true)
{
    return present ? text.toString() : none;
}

Groups fromSendScanner(const QString &line)
{
    const SendRule::Match m = SendRule::match(line);
    Groups g;
    g.matched = m.matched;
    if (m.matched)
        g.groups = QStringList{group(m.sender), group(m.sensors), group(m.destinations)};
    return g;
}

Groups fromReceiveScanner(const QString &line)
{
    const ReceiveRule::Match m = ReceiveRule::match(line);
    Groups g;
    g.matched = m.matched;
    if (m.matched) {
        // The order must be that of the pattern's capture groups, as the lists are compared by
        // position. lastValue goes by hasMapping, not by a flag of its own: a mapping has a last
        // value even where hasFirstValue is false.
        g.groups = QStringList{group(m.receiver),
                               group(m.sensor),
                               group(m.sender),
                               group(m.action),
                               group(m.mapping, m.hasMapping),
                               group(m.firstValue, m.hasFirstValue),
                               group(m.lastValue, m.hasMapping),
                               group(m.comment, m.hasComment)};
    }
    return g;
}

// A failing QCOMPARE returns from this function but not from its caller, so a caller that loops
// must ask currentTestFailed() itself.
void compareBoth(const QString &line)
{
    // The 3 here and the 8 below must equal the number of entries the scanner functions list, or
    // matching lines would differ in length.
    const Groups sendRegex = fromRegex(SendRule::pattern, 3, line);
    const Groups sendScan = fromSendScanner(line);
    QCOMPARE(sendScan.matched, sendRegex.matched);
    QCOMPARE(sendScan.groups, sendRegex.groups);
    const Groups receiveRegex = fromRegex(ReceiveRule::pattern, 8, line);
    const Groups receiveScan = fromReceiveScanner(line);
    QCOMPARE(receiveScan.matched, receiveRegex.matched);
    QCOMPARE(receiveScan.groups, receiveRegex.groups);
}

// Pieces that rules are made of, plus the characters that trip scanners up.
const QStringList pieces = {
    QStringLiteral("3"),
    QStringLiteral("12"),
    QStringLiteral("999"),
    QStringLiteral("0"),
    QStringLiteral("->"),
    QStringLiteral("<-"),
    QStringLiteral(":"),
    QStringLiteral(":5@"),
    QStringLiteral("@"),
    QStringLiteral("["),
    QStringLiteral("]"),
    QStringLiteral(","),
    QStringLiteral("#"),
    QStringLiteral(" "),
    QStringLiteral("\t"),
    QString(QChar(0x00a0)),
    QString(QChar(0x3000)),
    QStringLiteral("t1"),
    QStringLiteral("Vol"),
    QStringLiteral("x"),
    QStringLiteral("[1,2]"),
    QStringLiteral("[7]"),
    QStringLiteral("-"),
    QString::fromUtf8("é"),
    QString::fromUtf8("\U0001D400"),
    QString(QChar(0x200b)),
};

} // namespace

class TestScannerOracle : public QObject
{
    Q_OBJECT
private slots:
    void trickyLines_data();
    void trickyLines();
    void generatedLines();
};

void TestScannerOracle::trickyLines_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    const QStringList lines = {
        "5->t1,ax:7,9-12", "5->t1:7 # a:b", "5->:", "5->", "1234->t1:7", "12->t1:7:8",
        "5->t1:7->x:9", "7<-t1:5@Vol[10,100] # volumen", "3<-t1:5@Vol", "3<-t1:5@Vol[]",
        "3<-t1:5@Vol[1,2,3]", "3<-t1:5@Vol[1,2]x", "3<-t1:5@Vol ", "3<-t1:5@Vol # nota",
        "3<-t1:5@Vol[1,2] # nota", "3<-t1:5@", "3<-:5@Vol", "3<-t1:1000@Vol", "3<-t1:5@Vol[1][2]",
        "3<-t1:5@Vol[1] [2]", "3<-t1:5@Vol[1]#[2]", "3<-a:1@b:2@c", "3<-a:1@b:2@c # :3@",
        "3<-t1:5@Vol[1,2]   ", "3<-t1:5@Vol[1,2]  #", "3<-t1:5@ #", "3<-t1:5@#", "3<-t1:5@[1]",
        "3<-t1:5@Vol[1,]", "3<-t1:5@Vol[,1]", "3<-t1:5@Vol[[1]]", "3<-t1:5@Vol[1]]", "3<-t1:5@@Vol",
        "3<-t1:12345@Vol", "3<-t1::5@Vol", "3<-t1:5@Vol\t# tab", "3<-t1:5@Vol# a # b",
        "3<-t1:5@Vol[1] x # y", "3<-t1:5@Vol[1]\u00a0#x", "3<-t1:5@Vol\u3000", "5->t1:7 # <-",
        "3<-t1:5@Vol # ->", "<-t1:5@Vol", "03<-t1:05@Vol[01,02]", "3<-t1:5@Vol[00000000000000001]",
    };
    // The line is its own row name, so a failure report shows the input at once.
    for (const QString &line : lines)
        QTest::newRow(qPrintable(line)) << line;
    // clang-format on
}

void TestScannerOracle::trickyLines()
{
    QFETCH(QString, line);
    compareBoth(line);
}

void TestScannerOracle::generatedLines()
{
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    // About two lines in three open with the start of a rule and so get further into a scanner
    // than random pieces would; the rest have no such help.
    const QStringList starts = {QStringLiteral("5->"), QStringLiteral("3<-"), QString()};
    for (int n = 0; n < 20000; ++n) {
        QString line = starts.at(int(random.bounded(starts.size())));
        // This is 0 to 11 pieces, so a line may be just its start, or empty.
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i)
            line += pieces.at(int(random.bounded(pieces.size())));
        if (hasNonAsciiDigit(line))
            continue;
        compareBoth(line);
        // Stop at the first difference and print the line, which the comparison's own message does
        // not hold.
        if (QTest::currentTestFailed()) {
            qWarning() << "line" << line;
            return;
        }
    }
}

QTEST_APPLESS_MAIN(TestScannerOracle)
#include "tst_scanneroracle.moc"
