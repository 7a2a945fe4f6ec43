// SPDX-License-Identifier: GPL-3.0-or-later
// One diagnostic per kind of error: its code, the part of the line it is about, the console's
// sentence and a hint, the same from the parsers, the document's diagnostics and the pass.
#include "language/blockdiagnostics.h"
#include "language/deviceid.h"
#include "language/faulttable.h"
#include "language/fixhint.h"
#include "language/nametables.h"
#include "language/verifier.h"

#include "faultcases.h"

#include <QtTest>

#include <set>
#include <string>

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void everyKindHasOneCodeAndOneCase();
    void eachKindOnItsPart_data() { addFaultRows(false); }
    void eachKindOnItsPart();
    void warningsHaveCodes();
    void hintsFollowTheTables();
};

void TestDiagnostics::everyKindHasOneCodeAndOneCase()
{
    std::set<std::string> codes;
    for (const FaultTable::Entry *entry = FaultTable::begin(); entry != FaultTable::end(); ++entry) {
        QVERIFY2(codes.insert(entry->code).second, entry->code);
        // Written into JSON as they are.
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]+(-[a-z]+)*$")).match(QLatin1String(entry->code)).hasMatch(),
                 entry->code);
        QCOMPARE(&FaultTable::of(entry->kind), entry);
    }
    std::set<std::string> cases;
    for (const FaultCase &fault : faultCases)
        cases.insert(fault.code);
    QCOMPARE(cases, codes);
    // The empty document is the pass's own fault.
    const VerificationResult empty = Verifier::verify(QString());
    QCOMPARE(FaultTable::code(empty.fault.kind), "empty-document");
    QCOMPARE(empty.message, QString::fromUtf8("Error: archivo vacío."));
}

void TestDiagnostics::eachKindOnItsPart()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    const Annotated marked(line);
    const RuleLine rule = RuleLine::read(marked.text);
    QCOMPARE(QString::fromLatin1(FaultTable::code(rule.fault.kind)), code);
    QCOMPARE(marked.text.mid(rule.fault.start, rule.fault.length), marked.part());

    // On line 3 of a document, in block 1 after a line of its own: the part moves with it.
    const QString text = QStringLiteral("# a\v") + marked.text;
    const QVector<Diagnostic> found = BlockDiagnostics::of(text, 1, 2, {});
    QCOMPARE(found.size(), 1);
    const Diagnostic &diagnostic = found.first();
    QCOMPARE(QString::fromLatin1(diagnostic.code), code);
    QCOMPARE(diagnostic.range.start.block, 1);
    QCOMPARE(diagnostic.range.start.column, 4 + marked.start);
    QCOMPARE(diagnostic.range.end.column, 4 + marked.end);
    QCOMPARE(diagnostic.line, 3);
    QVERIFY(!diagnostic.hint.isEmpty());

    // The console's sentence names the line where the pass found it.
    const VerificationResult result = Verifier::verify(QStringLiteral("5->t1:7\n") + text);
    QCOMPARE(result.errorLine, 3);
    QCOMPARE(result.message, diagnostic.message);
    QCOMPARE(result.hint, diagnostic.hint);
    QCOMPARE(int(result.fault.kind), int(rule.fault.kind));
    QCOMPARE(result.fault.start, marked.start);
    QCOMPARE(result.errorColumn, marked.start + 1);
    if (code != QLatin1String("too-many-ranges"))
        QVERIFY2(result.message.endsWith(QStringLiteral("3 \"") + marked.text + QLatin1Char('"')),
                 qPrintable(result.message));
}

void TestDiagnostics::warningsHaveCodes()
{
    const QVector<RoutingCheck::Warning> warnings = RoutingCheck::check(QStringLiteral("5->t1:7\n7<-t2:5@Vol"));
    QVERIFY(!warnings.isEmpty());
    std::set<std::string> codes;
    for (const RoutingCheck::Warning &warning : warnings) {
        const char *code = FaultTable::warningCode(warning.kind);
        QVERIFY2(QRegularExpression(QStringLiteral("^[a-z]+(-[a-z]+)*$")).match(QLatin1String(code)).hasMatch(), code);
        codes.insert(code);
    }
    for (const FaultCase &fault : faultCases)
        QVERIFY2(!codes.count(fault.code), fault.code);
}

// The hints name what the tables hold: every sensor (a run of numbered ones by its ends), and
// the bounds of a destination or a receiver.
void TestDiagnostics::hintsFollowTheTables()
{
    const QString line = QStringLiteral("5->zzzzzz:7");
    const QString hint = FixHint::of(line, RuleLine::read(line)).text;
    const QString head = QStringLiteral("Los sensores son ");
    QVERIFY2(hint.contains(head) && hint.endsWith(QString::fromUtf8(" (menú Sensores).")), qPrintable(hint));
    QStringList named;
    const QString list = hint.mid(hint.indexOf(head) + head.size()).section(QStringLiteral(" ("), 0, 0);
    for (const QString &piece : list.split(QRegularExpression(QStringLiteral(", | y ")))) {
        const QStringList ends = piece.split(QStringLiteral(" a "));
        if (ends.size() == 1) {
            named << piece;
            continue;
        }
        const QString letters = ends.first().left(1);
        for (int n = ends.first().mid(1).toInt(); n <= ends.last().mid(1).toInt(); ++n)
            named << letters + QString::number(n);
    }
    QCOMPARE(named, NameTables::sensors());

    for (const QString &out : {QStringLiteral("5->t1:%1").arg(DeviceId::lastTarget + 1),
                               QStringLiteral("%1<-t1:5@Vol").arg(DeviceId::firstTarget - 1)}) {
        const QString bounds = FixHint::of(out, RuleLine::read(out)).text;
        QVERIFY2(bounds.contains(QStringLiteral("del %1 al %2").arg(DeviceId::firstTarget).arg(DeviceId::lastTarget)),
                 qPrintable(bounds));
    }
}

QTEST_APPLESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
