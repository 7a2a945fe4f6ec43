// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings lines give by themselves: a skipped line that looks like a rule, and action
// names of both lists in one document. Verification of the same documents stays as it was.
#include "language/faulttable.h"
#include "language/linewarnings.h"
#include "language/nametables.h"
#include "language/ruledocument.h"
#include "language/rulelikeline.h"
#include "language/verifier.h"

#include <QtTest>

#include <set>
#include <string>

namespace {

// One text serves both directions; which arrow is missing is told by the hint, not by the message.
const QString ruleLike = QString::fromUtf8("parece una regla pero no tiene «->» ni «<-»: se ignora");

// The warnings of a text fed line by line, as qcfc check --warnings feeds them.
QVector<RoutingCheck::Warning> fedLineByLine(const QString &text)
{
    LineWarnings warnings;
    const QStringList lines = text.split('\n');
    // Lines are numbered from 1, as in the document's warnings, since the two lists are later
    // compared as equal. The texts may break lines only with a line feed, the one sign they are
    // split at.
    for (int i = 0; i < lines.size(); ++i)
        warnings.add(i + 1, RuleLine::read(lines.at(i)), lines.at(i));
    QVector<RoutingCheck::Warning> found;
    // The warnings are asked for only after the last line: which list of actions is named less
    // often is not settled before, and a later line can make an earlier one worth a warning.
    warnings.forEachWarning([&found](const RoutingCheck::Warning &warning) { found.append(warning); });
    return found;
}

// The document's warnings that are the lines' own, not the routing's.
QVector<RoutingCheck::Warning> linesOwn(const RuleDocument &document)
{
    // Routing warnings are dropped because they depend on which senders and receivers the document
    // has, and many texts here name a receiver without its sender. The order is kept, so the
    // result can be compared directly with fedLineByLine().
    QVector<RoutingCheck::Warning> own;
    for (const RoutingCheck::Warning &warning : document.warnings()) {
        if (!warning.isRouting())
            own.append(warning);
    }
    return own;
}

} // namespace

// Each text goes two ways, as a whole RuleDocument and line by line through LineWarnings, and both
// must give the same warnings. It also goes through Verifier, whose result must not change because
// of a warning.
class TestLineWarnings : public QObject
{
    Q_OBJECT
private slots:
    void ruleLikeLines_data();
    void ruleLikeLines();
    void mixedActions_data();
    void mixedActions();
    void everyWarningHasItsCode();
    void longestMessageFitsItsRoom();
};

void TestLineWarnings::ruleLikeLines_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    // An empty sign does two jobs: it expects no warning, and it lets the test skip the checks on
    // range, hint and fix.
    QTest::addColumn<QString>("sign"); // the sign warned of; empty: no warning
    QTest::addColumn<QString>("arrow");
    QTest::newRow("hyphen alone")        << "5-t1:7"                        << "-"  << "->";
    // A hyphen points neither way, so the rest of the line decides: with an action behind @ it is
    // a receive rule and needs "<-", while "5-t1:7" above needs "->".
    QTest::newRow("hyphen, receive")     << "7-t1:5@Vol"                    << "-"  << "<-";
    QTest::newRow("fat arrow")           << "5=>t1:7"                       << "=>" << "->";
    QTest::newRow("arrow character")     << QString::fromUtf8("5→t1:7")     << QString::fromUtf8("→") << "->";
    QTest::newRow("double arrow")        << QString::fromUtf8("5⇒t1:7")     << QString::fromUtf8("⇒") << "->";
    QTest::newRow("left arrow")          << QString::fromUtf8("7←t1:5@Vol") << QString::fromUtf8("←") << "<-";
    // The typographic minus and the > after it are one sign and are replaced together; marking
    // only the first would leave a stray > behind the new arrow.
    QTest::newRow("minus sign")          << QString::fromUtf8("5−>t1:7")    << QString::fromUtf8("−>") << "->";
    QTest::newRow("em dash")             << QString::fromUtf8("5—>t1:7")    << QString::fromUtf8("—>") << "->";
    QTest::newRow("en dash, receive")    << QString::fromUtf8("7<–t1:5@Vol") << QString::fromUtf8("<–") << "<-";
    QTest::newRow("full-width")          << QString::fromUtf8("5－＞t1:7")  << QString::fromUtf8("－＞") << "->";
    QTest::newRow("less than, equals")   << "7<=t1:5@Vol"                   << "<=" << "<-";
    QTest::newRow("greater than alone")  << "5>t1:7"                        << ">"  << "->";
    QTest::newRow("less than alone")     << "7<t1:5@Vol"                    << "<"  << "<-";
    // The blanks around the sign are not part of it, so the range covers the two characters of
    // "=>" alone.
    QTest::newRow("blanks around")       << "  5 => t1:7"                   << "=>" << "->";
    QTest::newRow("a comment after")     << "5=>t1:7 # luces"               << "=>" << "->";
    // Four digits are too many for a send rule, but the line is still meant as one and is warned
    // of. With the arrow put right it is read as a rule in error, no longer as ignored text.
    QTest::newRow("four digits")         << "1234=>t1:7"                    << "=>" << "->";
    QTest::newRow("free text")           << "hola, mundo"                   << ""   << "";
    QTest::newRow("a range alone")       << "3-5"                           << ""   << "";
    // A number, a hyphen and a colon are not enough by themselves, or ordinary numbered notes
    // would be warned of.
    QTest::newRow("a numbered note")     << "1 - nota: algo"                << ""   << "";
    QTest::newRow("hyphen, no colon")    << "5-t1"                          << ""   << "";
    QTest::newRow("number and blank")    << "5 "                            << ""   << "";
    QTest::newRow("no number")           << "t1=>7"                         << ""   << "";
    QTest::newRow("comment")             << "# 5=>t1:7"                     << ""   << "";
    QTest::newRow("indented comment")    << "   # 5→t1:7"                   << ""   << "";
    // A line with a real arrow is a rule, right or wrong, and gets no warning of this kind. The
    // wrong one below is reported as an error instead, and a sign inside a rule's comment does not
    // count.
    QTest::newRow("a rule")              << "5->t1:7"                       << ""   << "";
    QTest::newRow("a wrong rule")        << "5->t1:1"                       << ""   << "";
    QTest::newRow("a rule with =>")      << "5->t1:7 # => 8"                << ""   << "";
    // clang-format on
}

// The warning sits on the sign and says which arrow to write; the line stays exactly what
// it was to the verification pass: a document with it verifies, or fails, as without it.
void TestLineWarnings::ruleLikeLines()
{
    QFETCH(QString, line);
    QFETCH(QString, sign);
    QFETCH(QString, arrow);
    const RuleLine read = RuleLine::read(line);
    // The note on the line alone must agree with the row before a document is built, so a failure
    // here lies in the reading of the line and not in how warnings are gathered.
    QCOMPARE(LineFacts::noteOf(read, line) == LineFacts::Note::RuleLike, !sign.isEmpty());

    const QString text = "5->t1:7\n" + line + "\n7<-t1:5@Vol\n";
    const RuleDocument document(text);
    QVector<Diagnostic> warnings;
    for (const Diagnostic &diagnostic : document.diagnostics()) {
        // Errors are left out, since a row such as "5->t1:1" has one and still expects no warning.
        if (diagnostic.severity == Diagnostic::Severity::Warning)
            warnings.append(diagnostic);
    }
    if (sign.isEmpty()) {
        QVERIFY(warnings.isEmpty());
        QVERIFY(fedLineByLine(text).isEmpty());
    } else {
        QCOMPARE(warnings.size(), 1);
        const Diagnostic &warning = warnings.first();
        QCOMPARE(warning.code, "rule-like");
        QCOMPARE(warning.line, 2);
        QCOMPARE(warning.message, ruleLike);
        // The columns can be used on the line itself because it is a block of its own; with a
        // second line in the block they would be shifted.
        QCOMPARE(line.mid(warning.range.start.column, warning.range.end.column - warning.range.start.column), sign);
        QCOMPARE(warning.hint, QString::fromUtf8("Escriba «%1» en lugar de «%2».").arg(arrow, sign));
        QCOMPARE(fedLineByLine(text), linesOwn(document));
        // Written as the hint says, with the warning's one fix, the line is read as a rule.
        QVERIFY(warning.fix());
        QCOMPARE(warning.fix()->title(), QString::fromUtf8("Corregir: «%1» en lugar de «%2»").arg(arrow, sign));
        // The test asks only that the line is no longer ignored, not that it is free of errors:
        // "1234=>t1:7" becomes "1234->t1:7", whose ID has a digit too many.
        QVERIFY(RuleLine::read(warning.fix()->applied(line)).kind != RuleLine::Kind::Ignored);
    }

    // Only ignored lines can be compared with an empty one. A line with a real arrow may add a
    // rule or an error and so change the result.
    if (read.kind == RuleLine::Kind::Ignored) {
        const VerificationResult with = Verifier::verify(text);
        // An empty line takes the place of the tested one, so both texts have the same number of
        // lines and the rules keep their positions.
        const VerificationResult without = Verifier::verify(QStringLiteral("5->t1:7\n\n7<-t1:5@Vol\n"));
        // The console text is compared whole, which also shows that no warning is written into it.
        QCOMPARE(with.console, QStringLiteral("Analizando...\nVerificado... OK.\n"));
        QCOMPARE(with.send, without.send);
        QCOMPARE(with.receive, without.receive);
        QCOMPARE(with.keylist, without.keylist);
    }
}

void TestLineWarnings::mixedActions_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warned"); // "line: message"
    // The opening and the remark about code 13 are the same in each expected message, so the rows
    // spell out only the names, the codes and what the other list has under that code.
    const QString both = QString::fromUtf8("el documento mezcla acciones en inglés y en español: ");
    const QString differ = QString::fromUtf8("; desde el código 13 las dos listas difieren");
    QTest::newRow("English only") << "7<-t1:5@Play\n7<-t2:5@Wave2\n" << QStringList{};
    QTest::newRow("Spanish only") << "7<-t1:5@Reproducir\n7<-t2:5@Onda2\n" << QStringList{};
    // Names found in both lists count for neither. That leaves Play and Gain1 against Vol1, so
    // Vol1 is warned of; its code is 12, below 13, and the message ends without naming a
    // counterpart.
    QTest::newRow("EQ and Vol are in both lists")
        << "7<-t1:5@Play\n7<-t2:5@EQ\n7<-t3:5@Vol\n7<-t4:5@Vol1\n7<-t5:5@Gain1\n"
        << QStringList{"4: " + both + QString::fromUtf8("«Vol1» es de la lista española (código 12) y «Play», de la inglesa") + differ};
    // From code 13 on the same number means different actions, so the message adds what the other
    // list has there: 14 is Onda2 in one and Freq2 in the other. The mapping behind the name is
    // not part of the marked range.
    QTest::newRow("one Spanish name among English ones, from code 13")
        << "5->t1,t2,t3:7\n7<-t1:5@Play\n7<-t2:5@Onda2[0,100]\n7<-t3:5@Wave1\n"
        << QStringList{"3: " + both + QString::fromUtf8("«Onda2» es de la lista española (código 14) y «Play», de la inglesa")
                       + differ + QString::fromUtf8(": en la inglesa, el 14 es «Freq2»")};
    // Each list is named twice here, so the tie goes against the one that appears later, the
    // English. The name quoted from the other side is the first of its list, Reproducir, in both
    // messages. Only Wave2, with code 13, gets the ending about the other list.
    QTest::newRow("the English ones among more Spanish")
        << "7<-t1:5@Reproducir\n7<-t2:5@Wave2\n7<-t3:5@Pausar\n7<-t4:5@PlayPause\n"
        << QStringList{"2: " + both + QString::fromUtf8("«Wave2» es de la lista inglesa (código 13) y «Reproducir», de la española")
                       + differ + QString::fromUtf8(": en la española, el 13 es «Delay1»"),
                       "4: " + both + QString::fromUtf8("«PlayPause» es de la lista inglesa (código 7) y «Reproducir», de la española") + differ};
    // With one name each, the later one is warned of. Its code decides the ending: Play is 0, so
    // nothing is added, although VolRuido on the other side is 20.
    QTest::newRow("a tie: the list named later")
        << "7<-t1:5@VolRuido\n7<-t2:5@Play\n"
        << QStringList{"2: " + both + QString::fromUtf8("«Play» es de la lista inglesa (código 0) y «VolRuido», de la española") + differ};
    // The lists differ in length, so a code may have no counterpart at all, and the message says
    // so instead of giving a name.
    QTest::newRow("a code the other list lacks")
        << "7<-t1:5@Play\n7<-t2:5@Stop\n7<-t3:5@VolRuido\n"
        << QStringList{"3: " + both + QString::fromUtf8("«VolRuido» es de la lista española (código 20) y «Play», de la inglesa")
                       + differ + QString::fromUtf8(": la inglesa no tiene el 20")};
    // The mapping value 300 makes the second line an error, so its Spanish name is not counted and
    // Play stands alone. This is the one row whose verification fails.
    QTest::newRow("a line in error counts for neither")
        << "7<-t1:5@Play\n7<-t2:5@Onda2[300]\n" << QStringList{};
    QTest::newRow("a name before a comment")
        << "5->t1:7\n7<-t1:5@Play\n7<-t2:5@Stop\n7<-t3:5@Detener # fin\n"
        << QStringList{"4: " + both + QString::fromUtf8("«Detener» es de la lista española (código 2) y «Play», de la inglesa") + differ};
    // clang-format on
}

// Each name of the list named less often is warned of, on the name itself, in the document
// and fed line by line alike; the verification is the same as without any warning.
void TestLineWarnings::mixedActions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warned);
    const RuleDocument document(text);
    QStringList found;
    for (const Diagnostic &diagnostic : document.diagnostics()) {
        // Other diagnostics are passed over, because most of these texts have receivers that
        // nobody sends to and so draw routing warnings as well.
        if (diagnostic.code != QLatin1String("mixed-actions"))
            continue;
        found << QString::number(diagnostic.line) + ": " + diagnostic.message;
        // Diagnostic lines count from 1 and the list from 0. The lookup holds as long as the texts
        // have no other line breaks than line feeds.
        const QString line = text.split('\n').at(diagnostic.line - 1);
        const QString name = line.mid(diagnostic.range.start.column,
                                      diagnostic.range.end.column - diagnostic.range.start.column);
        // The marked range must be exactly the name the message complains of; the words after the
        // closing quote tell it from the other list's name, which is followed by a comma.
        QVERIFY2(diagnostic.message.contains(QString::fromUtf8("«") + name + QString::fromUtf8("» es de")),
                 qPrintable(name));
        QCOMPARE(diagnostic.severity, Diagnostic::Severity::Warning);
    }
    QCOMPARE(found, warned);
    QCOMPARE(fedLineByLine(text), linesOwn(document));
    const VerificationResult result = Verifier::verify(text);
    // Mixed names must never make the verification fail: the only text expected to be in error is
    // the one with the value 300.
    QCOMPARE(result.error, text.contains("[300]"));
}

// Every kind of warning has its own code, in the style of the errors' and none of theirs.
void TestLineWarnings::everyWarningHasItsCode()
{
    // The set starts with the codes of the errors, so the insertion below fails both for a code
    // used by two warnings and for one an error already has.
    std::set<std::string> codes;
    for (const FaultTable::Entry *entry = FaultTable::begin(); entry != FaultTable::end(); ++entry)
        codes.insert(entry->code);
    const QRegularExpression style(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    int kinds = 0;
    for (const auto *entry = FaultTable::warningsBegin(); entry != FaultTable::warningsEnd(); ++entry) {
        QVERIFY2(style.match(QLatin1String(entry->code)).hasMatch(), entry->code);
        QVERIFY2(codes.insert(entry->code).second, entry->code);
        QCOMPARE(FaultTable::warningCode(entry->kind), entry->code);
        ++kinds;
    }
    // This counts on MixedActions being the last kind and on the kinds being numbered from 0. A
    // new kind added after it needs this line changed along with the table.
    QCOMPARE(kinds, int(RoutingCheck::Warning::Kind::MixedActions) + 1);
}

// The longest names, on either side, fit the room a warning is written in.
void TestLineWarnings::longestMessageFitsItsRoom()
{
    for (const bool spanish : {false, true}) {
        // The place of a name in its list is its code, so the two loops go through each pair of
        // codes, in both directions.
        const QStringList &own = spanish ? NameTables::spanishActions() : NameTables::englishActions();
        const QStringList &other = spanish ? NameTables::englishActions() : NameTables::spanishActions();
        for (int code = 0; code < own.size(); ++code) {
            for (int otherCode = 0; otherCode < other.size(); ++otherCode) {
                RoutingCheck::Warning warning;
                warning.kind = RoutingCheck::Warning::Kind::MixedActions;
                warning.action = code;
                warning.otherAction = otherCode;
                warning.spanish = spanish;
                // The length is taken in UTF-8 bytes and not in characters: accented letters and
                // the quotes « and » take two bytes each. A longer action name added to the tables
                // can fail here, and then longestMessage has to grow with it.
                QVERIFY(warning.message().toUtf8().size() <= RoutingCheck::Warning::longestMessage);
            }
        }
    }
}

// No application object is needed for text alone. The class is declared in this source file, so
// its moc output has to be included after it.
QTEST_APPLESS_MAIN(TestLineWarnings)
#include "tst_linewarnings.moc"
