// SPDX-License-Identifier: GPL-3.0-or-later
// The language services editors build on: a document's diagnostics with their hints, the
// words offered at a place, hover texts, the devices and where each is used.
#include "language/deviceuses.h"
#include "language/fixhint.h"
#include "language/rulecompletion.h"
#include "language/ruledocument.h"
#include "language/rulehover.h"
#include "language/blockdiagnostics.h"
#include "slipcases.h"

#include <QtTest>

namespace {

// The end block is left out, so a range that runs over several blocks reads like one inside a
// single block; symbols() adds the end block itself where that matters.
QString place(const TextRange &range)
{
    return QStringLiteral("%1:%2-%3").arg(range.start.block).arg(range.start.column).arg(range.end.column);
}

// "block:start-end E|W message | hint" for each diagnostic of a document.
QStringList diagnosticsOf(const RuleDocument &document)
{
    QStringList found;
    // The blocks are taken in order, so the result lists the diagnostics from the top of the
    // document down, and the expected rows must do the same.
    for (int block = 0; block < document.blockCount(); ++block) {
        for (const Diagnostic &d : BlockDiagnostics::of(document.blockText(block), block, document.firstLineOf(block),
                                                        document.warningsOf(block))) {
            QString line = place(d.range) + (d.severity == Diagnostic::Severity::Error ? " E " : " W ") + d.message;
            // The bar appears only with a hint, so an expected row without " | " also states that
            // the diagnostic has none, as the two routing warnings do.
            if (!d.hint.isEmpty())
                line += " | " + d.hint;
            found << line;
        }
    }
    return found;
}

// The text of a document whose "|" marks a place, and that place.
TextPosition marked(QString *text)
{
    // The counting below relies on a new position standing at block 0, column 0: a mark at the
    // very start of the text leaves it untouched.
    TextPosition position;
    // The text must hold a mark, since indexOf gives -1 without one. Only the first is taken out,
    // and in the caller's own string, so the document has to be built after this call or it would
    // still hold the mark.
    const int at = int(text->indexOf(QLatin1Char('|')));
    text->remove(at, 1);
    for (int i = 0; i < at; ++i) {
        // Only a line feed opens a block here, so marked texts must break their lines with it. A
        // vertical tab counts as a column: in "# a\v5->t1:|7" the mark is at block 0, column 10,
        // four characters for the first line and six for the rule up to the colon.
        if (text->at(i) == QLatin1Char('\n')) {
            ++position.block;
            position.column = 0;
        } else {
            ++position.column;
        }
    }
    return position;
}

// The order is kept as given, so comparing with a row's list also checks the order in which the
// ranges are returned.
QStringList places(const QVector<TextRange> &ranges)
{
    QStringList found;
    for (const TextRange &range : ranges)
        found << place(range);
    return found;
}

} // namespace

// Qt Test runs each slot ending in _data before the slot it is named after, and runs that slot
// once per row; the column names must match what QFETCH asks for. hintHeads() and hints() read one
// line by itself, while the other tests build a RuleDocument first, because warnings, line numbers
// and devices come from the whole text.
class TestLanguageServices : public QObject
{
    Q_OBJECT
private slots:
    void diagnostics_data();
    void diagnostics();
    void hintHeads_data();
    void hintHeads();
    void hints_data();
    void hints();
    void hoverTexts_data();
    void hoverTexts();
    void completion_data();
    void completion();
    void symbols();
    void deviceUses_data();
    void deviceUses();
};

void TestLanguageServices::diagnostics_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("diagnostics");
    // Device 5 sends t1 to 7 and 7 receives t1 from 5, so each rule answers the other and neither
    // is warned of. Other rows use the same pair to keep routing warnings out.
    QTest::newRow("valid and meeting") << "5->t1:7\n7<-t1:5@Vol\n" << QStringList{};
    // The sensor T1 would be an error in a rule, but not behind a #. Text that has no arrow and is
    // more than one word is skipped, whereas a single word such as abc is an error.
    QTest::newRow("comments and free text") << "# 5->T1:7\nhola, mundo\n\n" << QStringList{};
    // Only the wrong sensor is marked, not the list it stands in: in "5->t1,T2:7" the T is at
    // column 6 and the range ends before the colon at 8.
    QTest::newRow("error on the sensor, with its line number")
        << "5->t1:7\n7<-t1:5@Vol\n5->t1,T2:7"
        << QStringList{QString::fromUtf8("2:6-8 E Error: el nombre del sensor no es válido. En la línea 3 "
                                         "\"5->t1,T2:7\" | ¿quiso decir t2? Los sensores son t1 a t7, ax, ay, az, "
                                         "gx, gy, gz, rx, ry y rz (menú Sensores).")};
    // Both halves of a broken route are warned of: what 5 sends to 8 is received by nobody, and 7
    // waits for something 5 does not send it. The first range ends at 7, where the rule does,
    // before the blank and the comment.
    QTest::newRow("warnings on the rule without its comment")
        << "5->t1:8 # a 8\n7<-t1:5@Vol\n"
        << QStringList{QString::fromUtf8("0:0-7 W el dispositivo 8 no tiene una regla de recepción para t1 de 5, así "
                                         "que lo enviado se pierde (falta una regla como 8<-t1:5@Vol)"),
                       QString::fromUtf8("1:0-11 W el dispositivo 5 no envía t1 al dispositivo 7, así que esta regla "
                                         "nunca se activa (falta una regla de envío como 5->t1:7)")};
    // A vertical tab starts a line of the verification pass inside a block: line numbers
    // count it, columns stay the block's.
    QTest::newRow("a second line inside a block")
        << "# uno\v7<-t9:5@Vol\nabc"
        << QStringList{QString::fromUtf8("0:9-11 E Error: el sensor no es válido. En la línea 2 \"7<-t9:5@Vol\" | «t9» no es un sensor. "
                                         "Los sensores son t1 a t7, ax, ay, az, gx, gy, gz, "
                                         "rx, ry y rz (menú Sensores)."),
                       QString::fromUtf8("1:0-3 E Error: sintáxis en línea 3 \"abc\" | Una palabra sola no es una "
                                         "regla: escriba p. ej. 5->t1:7 o 7<-t1:5@Vol, o empiece la línea con # para "
                                         "un comentario.")};
    // Columns count UTF-16 code units: a character outside the first plane takes two.
    QTest::newRow("after a character outside the first plane")
        << QString::fromUtf8("# \U0001F3B5\n5->t1:300 # \U0001F3B5")
        << QStringList{QString::fromUtf8("1:6-9 E Error: ID destino debe estar entre 2 y 254. En la línea. 2 "
                                         "\"5->t1:300 # \U0001F3B5\" | 300 queda fuera: los destinos van del 2 al 254.")};
    QTest::newRow("CR LF and CR end blocks")
        << "5->t1:7\r\n7<-t1:5@Vol\r3<-t1:5@Vol[1,200]"
        << QStringList{QString::fromUtf8("2:14-17 E Error: los valores del mapeo deben estar entre 0 y 127. En la "
                                         "línea 3 \"3<-t1:5@Vol[1,200]\" | 200 queda fuera: los valores del mapeo van "
                                         "de 0 a 127.")};
    // clang-format on
}

void TestLanguageServices::diagnostics()
{
    QFETCH(QString, text);
    QFETCH(QStringList, diagnostics);
    // The lists are compared whole, so a diagnostic too many, one missing or two out of order
    // fails the row just as a wrong text does.
    QCOMPARE(diagnosticsOf(RuleDocument(text)), diagnostics);
}

// The hint column holds only how the hint begins, so a row need not repeat the lists that follow.
// The part is compared exactly, blanks included, because that is what an editor underlines.
void TestLanguageServices::hintHeads_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("part"); // what the error's range covers
    QTest::addColumn<QString>("hint");
    // Appended in two rows to show that the list of actions is still pointed to, both after a
    // suggestion and when no name is near enough to suggest.
    const QString actions = QString::fromUtf8("La lista de acciones está en el menú Acciones y en qcf(5).");
    QTest::newRow("sensor in the wrong case") << "5->T1:7" << "T1" << QString::fromUtf8("¿quiso decir t1? ");
    // The blank belongs to the part, since it is what has to go; t1 by itself would be a valid
    // sensor.
    QTest::newRow("sensor with a blank") << "5-> t1:7" << " t1" << QString::fromUtf8("Sobra el espacio antes de «t1»");
    QTest::newRow("doubled comma") << "5->t1,,ax:7" << "," << "Sobra una coma";
    QTest::newRow("trailing comma") << "5->t1,:7" << "," << "Sobra una coma";
    QTest::newRow("action misspelt") << "7<-t1:5@Detenr" << "Detenr" << QString::fromUtf8("¿quiso decir Detener? ") + actions;
    QTest::newRow("action in the wrong case") << "7<-t1:5@vol" << "vol" << QString::fromUtf8("¿quiso decir Vol? ");
    QTest::newRow("action swapped letters") << "7<-t1:5@Pasue" << "Pasue" << QString::fromUtf8("¿quiso decir Pause? ");
    QTest::newRow("no action near") << "7<-t1:5@Zzzzzzzz" << "Zzzzzzzz" << QString::fromUtf8("«Zzzzzzzz» no es una acción. ") + actions;
    QTest::newRow("an action and more") << "7<-t1:5@Volumen" << "Volumen" << QString::fromUtf8("¿quiso decir Vol? ");
    // When the word begins several action names, all three are offered rather than one picked, so
    // the hint has to list choices.
    QTest::newRow("the start of actions") << "7<-t1:5@Repro" << "Repro"
                                          << QString::fromUtf8("¿quiso decir Reproducir, ReproDetener o ReproReanudar? ");
    // With three values the brackets cannot be read as a mapping, so the action and its brackets
    // are marked together. When the form is right and only a number is out of bounds, as in [128]
    // below, the number alone is marked.
    QTest::newRow("malformed mapping") << "7<-t1:5@Vol[1,2,3]" << "Vol[1,2,3]"
                                       << QString::fromUtf8("El mapeo se escribe [mín,máx] o [máx]");
    QTest::newRow("empty mapping") << "7<-t1:5@Vol[]" << "Vol[]" << QString::fromUtf8("Un mapeo vacío sobra");
    QTest::newRow("blank after the action") << "7<-t1:5@Vol " << "Vol " << QString::fromUtf8("Sobra el espacio al final de la regla: «7<-t1:5@Vol».");
    QTest::newRow("blank after a right mapping")
        << "7<-t1:5@Vol[10,100] " << "Vol[10,100] " << QString::fromUtf8("Sobra el espacio al final de la regla: «7<-t1:5@Vol[10,100]».");
    // Two things are wrong here, the mapping and the blank after it. The hint speaks of the
    // mapping, because removing the blank would still leave an error.
    QTest::newRow("blank after a wrong mapping")
        << "7<-t1:5@Vol[10,] " << "Vol[10,] " << QString::fromUtf8("El mapeo se escribe [mín,máx]");
    QTest::newRow("mapping value") << "7<-t1:5@Vol[128]" << "128" << "128 queda fuera: los valores del mapeo van de 0 a 127.";
    QTest::newRow("first mapping value") << "7<-t1:5@Vol[300,2]" << "300" << "300 queda fuera";
    QTest::newRow("receiver") << "1<-t1:5@Vol" << "1" << "1 queda fuera: el dispositivo que recibe va del 2 al 254.";
    QTest::newRow("destination") << "5->t1:255" << "255" << "255 queda fuera: los destinos van del 2 al 254.";
    // Each end of a range is judged by itself: 3 is within 2 to 254, so only the 300 is marked.
    QTest::newRow("end of a range") << "5->t1:3-300" << "300" << "300 queda fuera";
    QTest::newRow("range syntax") << "5->t1:3-" << "3-" << "Un rango se escribe";
    QTest::newRow("destination no number") << "5->t1:7, 8" << " 8" << QString::fromUtf8("Sobra el espacio antes de «8»");
    QTest::newRow("destination a word") << "5->t1:siete" << "siete" << "Los destinos son";
    // The limit is three destinations, and the whole list is marked since no single one of the
    // four is wrong. The comment after it stays outside the part.
    QTest::newRow("four destinations") << "5->t1:7,9,11,13 # x" << "7,9,11,13" << "Una regla envía a 3 destinos";
    // An empty list has no text of its own to underline, so the signs around the gap are marked
    // instead. The next three rows do the same with "->:", "<-:" and "@".
    QTest::newRow("no destination") << "5->t1:" << ":" << "Escriba los destinos";
    QTest::newRow("empty sensor list") << "5->:7" << "->:" << "Escriba al menos un sensor";
    QTest::newRow("empty sensor") << "7<-:5@Vol" << "<-:" << "Escriba un sensor";
    QTest::newRow("empty action") << "7<-t1:5@" << "@" << QString::fromUtf8("Escriba una acción");
    QTest::newRow("send shape") << "1234->t1:7" << "1234->t1:7" << QString::fromUtf8("El ID de envío tiene de 1 a 3 cifras");
    QTest::newRow("receive shape") << "7<-t1:x@Vol" << "7<-t1:x@Vol" << QString::fromUtf8("Una regla de recepción");
    QTest::newRow("single word") << "Vol" << "Vol" << "Una palabra sola";
    QTest::newRow("several sensors received")
        << "7<-t1,t2:5@Vol" << "t1,t2" << QString::fromUtf8("Una regla de recepción lleva un solo sensor");
    // The marked part runs from behind the arrow to the last colon, so the colon in the comment
    // draws "t1:7 # sala" into it. The hint therefore has to speak of the comment and not of a
    // wrong sensor.
    QTest::newRow("colon in a send rule's comment")
        << "5->t1:7 # sala: norte" << "t1:7 # sala" << QString::fromUtf8("El comentario no puede llevar «:»");
    // With both arrows on a line neither side can be marked alone, so the part is the whole line,
    // comment included. The next row has the arrows the other way round.
    QTest::newRow("send arrow in a receive rule's comment")
        << "7<-t1:5@Vol # 5->x" << "7<-t1:5@Vol # 5->x" << QString::fromUtf8("El comentario no puede llevar «->»");
    QTest::newRow("receive arrow in a send rule's comment")
        << "5->t1:7 # a <- b" << "5->t1:7 # a <- b" << QString::fromUtf8("El comentario no puede llevar «<-»");
    // clang-format on
}

void TestLanguageServices::hintHeads()
{
    QFETCH(QString, line);
    QFETCH(QString, part);
    QFETCH(QString, hint);
    const RuleLine rule = RuleLine::read(line);
    QVERIFY(rule.isError());
    // The part is checked before the hint, so a row that fails here points to the reading of the
    // line and not to the wording of FixHint.
    QCOMPARE(line.mid(rule.fault.start, rule.fault.length), part);
    const QString found = FixHint::of(line, rule).text;
    // Only the beginning has to match; on failure the whole hint is printed, because the row shows
    // just its head.
    QVERIFY2(found.startsWith(hint), qPrintable(found));
}

// The rows come from slipcases.h and must fill the columns line, names and fixed that hints()
// fetches. An empty fixed means that no single fix is expected.
void TestLanguageServices::hints_data()
{
    addSlipRows();
}

// Each slip's hint names the fix; its one clear fix, applied, gives a rule that verifies, and
// a hint that offers choices or none applies nothing on its own.
void TestLanguageServices::hints()
{
    QFETCH(QString, line);
    QFETCH(QString, names);
    QFETCH(QString, fixed);
    const RuleLine rule = RuleLine::read(line);
    QVERIFY(rule.isError());
    const LineHint hint = FixHint::of(line, rule);
    QVERIFY2(hint.text.contains(names), qPrintable(hint.text));
    // A null pointer is a valid answer here: it says that the hint has no one clear fix, either
    // because it offers choices or because it offers nothing to apply.
    const TextFix *fix = hint.fix();
    if (fixed.isEmpty()) {
        QVERIFY2(!fix, qPrintable(fix ? fix->applied(line) : QString()));
        return;
    }
    QVERIFY2(fix, qPrintable(hint.text));
    QVERIFY(!fix->label.isEmpty());
    // The fix is applied to the very line it was made for, since its start and length are
    // positions in that line.
    QCOMPARE(fix->applied(line), fixed);
    // A rule, or the comment the hint said it would become.
    const RuleLine after = RuleLine::read(fixed);
    // Being free of errors is not enough, as a line the pass ignores is no error either. A fix
    // that turned a broken rule into free text would pass without the second condition.
    QVERIFY(!after.isError() && (after.isRule() || after.kind == RuleLine::Kind::Comment));
}

void TestLanguageServices::hoverTexts_data()
{
    // clang-format off
    QTest::addColumn<QString>("text"); // "|" marks the place
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("hover");
    // The mask adds up the sensors, 1 for t1 and 128 for ax, which gives 129. No warning is due: 7
    // receives both sensors, and in the range 9-12 it is enough that 12 receives t1 and 10
    // receives ax.
    QTest::newRow("send rule") << "5->t1,ax:7,9-1|2\n7<-t1:5@Vol\n7<-ax:5@Vol\n12<-t1:5@Vol\n10<-ax:5@Vol"
                               << "0:0-15" << QString::fromUtf8("envía t1, ax (máscara 129) a 7 y 9–12");
    // The same rule with most receivers gone. Device 7 lacks only ax and gets a warning for that;
    // the range lacks both sensors and gets one warning naming them together, not one for each
    // device.
    QTest::newRow("send rule with a warning for each destination")
        << "5->t1,ax:7,9-1|2\n7<-t1:5@Vol" << "0:0-15"
        << QString::fromUtf8("envía t1, ax (máscara 129) a 7 y 9–12\nAviso: el dispositivo 7 no tiene una regla de "
                             "recepción para ax de 5, así que lo enviado se pierde (falta una regla como 7<-ax:5@Vol)\n"
                             "Aviso: ningún dispositivo de 9-12 tiene una regla de recepción para t1,ax de 5, así que "
                             "lo enviado se pierde (falta una regla como 9<-t1:5@Vol)");
    // The hover's range takes in the comment: 21 characters of rule and 7 of " # nota" make 28. A
    // diagnostic's range for a warned rule stops before the comment.
    QTest::newRow("receive rule with a warning")
        << "5->t1:7\n7<-t2:5@Onda1[10,100]| # nota" << "1:0-28"
        << QString::fromUtf8("recibe t2 de 5 → Onda1 (código 10), mapeo 10–100\nAviso: el dispositivo 5 no envía t2 al "
                             "dispositivo 7, así que esta regla nunca se activa (falta una regla de envío como 5->t2:7)");
    // The mark is at column 0, outside the wrong action, and the error is shown all the same; the
    // range returned is still that of the action, columns 8 to 13.
    QTest::newRow("error with its hint, on its part")
        << "5->t1:7\n|7<-t1:5@Pausa" << "1:8-13"
        << QString::fromUtf8("Error: la acción no es válida. En la línea 2 \"7<-t1:5@Pausa\"\n¿quiso decir Pausar o "
                             "Pause? La lista de acciones está en el menú Acciones y en qcf(5).");
    // The block holds two lines, and the one under the mark is described. Its columns stay the
    // block's, so the rule starts at 4, behind "# a" and the vertical tab.
    QTest::newRow("the second line of a block") << "# a\v5->t1:|7\n7<-t1:5@Vol" << "0:4-11" << QString::fromUtf8("envía t1 (máscara 1) a 7");
    QTest::newRow("a comment") << "# 5->t|1:7" << "0:0-0" << "";
    // clang-format on
}

void TestLanguageServices::hoverTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, range);
    QFETCH(QString, hover);
    // This must come before the document is built, as it takes the mark out of the text.
    const TextPosition at = marked(&text);
    const RuleDocument document(text);
    // The service sees one block, so the warnings are passed in; without them the hover of a rule
    // could not say that a destination has no receiver.
    const Hover found = RuleHover::at(document.blockText(at.block), at.block, at.column, document.firstLineOf(at.block),
                                      document.warningsOf(at.block));
    QCOMPARE(found.text(), hover);
    QCOMPARE(place(found.range), range);
    // The window hides the error of the line being typed.
    if (text.contains("Pausa"))
        QVERIFY(RuleHover::at(document.blockText(at.block), at.block, at.column, 2, {}, false).isEmpty());
}

// The range is what a chosen word would replace: empty at the cursor when nothing is typed yet,
// otherwise the word already begun.
void TestLanguageServices::completion_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("first"); // the first words offered
    QTest::newRow("sensors after ->") << "5->|" << "0:3-3" << QStringList{"t1", "t2", "t3"};
    // The letter g neither narrows nor reorders the list, which still starts with t1 even though
    // the rule already names it. The range 6-7 covers the g, so a chosen word takes its place.
    QTest::newRow("sensors, a word begun") << "5->t1,g|:7" << "0:6-7" << QStringList{"t1", "t2", "t3"};
    QTest::newRow("actions, Spanish first") << "7<-t1:5@R|" << "0:8-9" << QStringList{"Reproducir", "Pausar"};
    // Devices 9 and 12 come from rules in other blocks. The sender of the line itself, 5, has a
    // rule too but is not among the first two, although it is the lowest number.
    QTest::newRow("devices with rules as destinations")
        << "9<-t1:5@Vol\n5->t1:|\n12->ax:9" << "1:6-6" << QStringList{"9", "12"};
    QTest::newRow("devices at the start of a line") << "9<-t1:5@Vol\n1|\n" << "1:0-1" << QStringList{"9"};
    // The first line of the block also has an arrow, but only the line under the cursor counts.
    // The block's columns go on across the vertical tab: six characters before it ends and six of
    // "7<-t1:" give 12. Device 5 is offered, and it is the one that sends t1.
    QTest::newRow("only the line of the cursor in its block")
        << "# x->\v7<-t1:|\n5->t1:7" << "0:12-12" << QStringList{"5"};
    QTest::newRow("nothing in a comment") << "# 5->|" << "0:5-5" << QStringList{};
    // clang-format on
}

void TestLanguageServices::completion()
{
    QFETCH(QString, text);
    QFETCH(QString, range);
    QFETCH(QStringList, first);
    const TextPosition at = marked(&text);
    const RuleDocument document(text);
    // The totals stand for the rest of the document; the block alone could not name devices whose
    // rules are elsewhere.
    const Completion found = RuleCompletion::at(document.blockText(at.block), at.block, at.column, document.totals());
    QCOMPARE(place(found.range), range);
    // Only as many words as the row gives are compared, so the row fixes the start of the list and
    // its order there, and not its length.
    QCOMPARE(found.words.mid(0, first.size()), first);
}

void TestLanguageServices::symbols()
{
    // The rules of 5 and 12 alternate, so the grouping has to gather them from separate blocks.
    // The word abc is an error and must not become a symbol, though it lies within the range of
    // both devices.
    const RuleDocument document(QString::fromUtf8("12->t1:5 # luz\n5<-t1:12@Vol\nabc\n5->ax:12\n12<-ax:5@Onda1\n"));
    QStringList found;
    for (const DeviceSymbol &device : DeviceUses::symbols(document)) {
        // A device's range runs from its first rule to its last, so the end block is added behind
        // a slash: "12 0:0-14/4" starts in block 0 and ends at column 14 of block 4.
        found << QStringLiteral("%1 %2")
                     .arg(device.device)
                     .arg(place(device.range) + "/" + QString::number(device.range.end.block));
        // A rule has two ranges: the rule without its comment, and the selection, which is only
        // the device number it begins with. Two blanks set rules apart from devices in the list.
        for (const RuleSymbol &rule : device.rules)
            found << QStringLiteral("  %1 %2 %3 %4")
                         .arg(rule.rule, place(rule.range), place(rule.selection), rule.description);
    }
    // Devices are in order of number, 5 before 12 although 12 is written first, and the rules of
    // each device in order of the text.
    QCOMPARE(found,
             (QStringList{"5 1:0-8/3",
                          QString::fromUtf8("  5<-t1:12@Vol 1:0-12 1:0-1 recibe t1 de 12 → Vol (código 5)"),
                          QString::fromUtf8("  5->ax:12 3:0-8 3:0-1 envía ax (máscara 128) a 12"), "12 0:0-14/4",
                          QString::fromUtf8("  12->t1:5 0:0-8 0:0-2 envía t1 (máscara 1) a 5"),
                          QString::fromUtf8("  12<-ax:5@Onda1 4:0-14 4:0-2 recibe ax de 5 → Onda1 (código 10)")}));
}

void TestLanguageServices::deviceUses_data()
{
    // clang-format off
    QTest::addColumn<QString>("text"); // "|" marks the place asked about
    QTest::addColumn<int>("device");
    QTest::addColumn<QStringList>("definitions");
    QTest::addColumn<QStringList>("references"); // with the device's own rules
    // The 7 in the comment and the one in "abc 7" are there to be left out: no row may list them
    // as references.
    const QString rules = "5->t1:7,9-12 # a 7\n7<-t1:5@Vol\n10<-t1:5@Vol\n7->ax:5\nabc 7\n";
    QTest::newRow("a rule's own device") << "|" + rules << 5 << QStringList{"0:0-12"}
                                         << QStringList{"0:0-1", "1:6-7", "2:7-8", "3:6-7"};
    // The mark lands right behind the 7, at column 7, so a place at the end of a number still
    // belongs to it.
    QTest::newRow("a destination") << QString(rules).insert(7, '|') << 7 << QStringList{"1:0-11", "3:0-7"}
                                   << QStringList{"0:6-7", "1:0-1", "3:0-1"};
    // The mark splits the 12 of "9-12", and the device is the end it touches. Device 12 has no
    // rule of its own, hence no definition, and its reference is the range as a whole.
    QTest::newRow("inside a range") << QString(rules).insert(11, '|') << 12 << QStringList{} << QStringList{"0:8-12"};
    // The number 10 is not written in the send rule, yet the range 9-12 sends to it, so that range
    // is a reference and comes before the 10 of its own rule.
    QTest::newRow("a range takes in the devices between its ends")
        << QString(rules).insert(rules.indexOf("10<-"), '|') << 10 << QStringList{"2:0-12"}
        << QStringList{"0:8-12", "2:0-2"};
    QTest::newRow("nothing: a sensor") << "5->t|1:7" << -1 << QStringList{} << QStringList{};
    QTest::newRow("nothing: free text") << rules + "abc |7" << -1 << QStringList{} << QStringList{};
    // clang-format on
}

void TestLanguageServices::deviceUses()
{
    QFETCH(QString, text);
    QFETCH(int, device);
    QFETCH(QStringList, definitions);
    QFETCH(QStringList, references);
    const TextPosition at = marked(&text);
    const RuleDocument document(text);
    QCOMPARE(DeviceUses::deviceAt(document, at), device);
    // Without a device there is nothing to look up, so rows with -1 end here and their two lists
    // are not read.
    if (device < 0)
        return;
    QCOMPARE(places(DeviceUses::definitions(document, device)), definitions);
    QCOMPARE(places(DeviceUses::references(document, device, true)), references);
    // Each rule of the device's own gives one reference, the number it begins with, and the last
    // argument leaves those out. For device 7 that is 3 references less 2 definitions, so 1
    // remains: the destination in the first rule.
    QVERIFY(DeviceUses::references(document, device, false).size() == references.size() - definitions.size()
            || definitions.isEmpty());
}

// No application object is created, as these tests work on strings alone. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestLanguageServices)
#include "tst_languageservices.moc"
