// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc explain: the reference's entry for a code or for a message pasted from the console,
// in Spanish or in English, and nothing for a text that is neither.
#include "qcfcrun.h"

#include "language/blockdiagnostics.h"
#include "language/faulttable.h"
#include "language/verifier.h"

#include <QtTest>

// Runs qcfc as a separate program with the explain command and checks its status, standard output
// and standard error. Input goes in two ways: as a code, or as message text pasted in several
// shapes. Rows hold the expected codes, and a helper reads the codes back out of the printed text,
// so wording inside an entry can change without breaking the pasted-message tests. A further test
// makes the messages with the verifier itself, which ties its wording to what explain can find.
// The last covers text that must find nothing.
class TestQcfcExplain : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: that one runs first, and
    // the test then runs once for each row it made. Renaming one of a pair means renaming the
    // other.
    void entryOfACode_data();
    void entryOfACode();
    void entryOfAPastedMessage_data();
    void entryOfAPastedMessage();
    void everyConsoleMessageFindsItsEntry_data();
    void everyConsoleMessageFindsItsEntry();
    void nothingMatches_data();
    void nothingMatches();
};

// The codes of the entries a run printed, in order.
QStringList shownCodes(const QString &out)
{
    QStringList codes;
    // A code counts only at the very start of the output or after a blank line, and only in
    // lowercase words joined by hyphens, followed by a colon and a blank. From "action-name:
    // Error: la acción..." it captures "action-name"; "Error" has a capital and is passed over.
    static const QRegularExpression heading(QStringLiteral("(?:^|\n\n)([a-z]+(?:-[a-z]+)*): "));
    auto matches = heading.globalMatch(out);
    while (matches.hasNext())
        codes << matches.next().captured(1);
    return codes;
}

// The heading is matched as a prefix of the output, so a row may stop partway through it; the
// words are sought anywhere in the entry and show which language its explanation is in.
void TestQcfcExplain::entryOfACode_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("words"); // of the entry's text, in its language
    QTest::newRow("Spanish") << QStringList{"explain", "action-name"}
        << QString::fromUtf8("action-name: Error: la acción no es válida. En la línea N \"…\"\n") << "Escriba un nombre";
    // The heading is the same as in the Spanish row, since the console's message is quoted as it
    // is; only the explanation changes language.
    QTest::newRow("English") << QStringList{"explain", "--lang", "en", "action-name"}
        << QString::fromUtf8("action-name: Error: la acción no es válida. En la línea N \"…\"\n") << "Write a name";
    QTest::newRow("Spanish by --lang") << QStringList{"explain", "--lang", "es", "mapping-range"}
        << QString::fromUtf8("mapping-range: Error: los valores del mapeo deben estar entre 0 y 127.") << "Use números";
    QTest::newRow("a warning") << QStringList{"explain", "unfed"}
        << QString::fromUtf8("unfed: aviso: línea N: el dispositivo EMISOR no envía") << "Añada la regla de envío";
    // Also covers the option joined to its value by an equals sign. The message stays Spanish, but
    // its placeholder, DESTINATION, is in English.
    QTest::newRow("a warning in English") << QStringList{"explain", "--lang=en", "unheard"}
        << QString::fromUtf8("unheard: aviso: línea N: el dispositivo DESTINATION") << "Add a receive rule";
    // The blanks are inside the single argument, so the program has to drop them itself.
    QTest::newRow("blanks around the code") << QStringList{"explain", " range-bound "}
        << QString::fromUtf8("range-bound: Error: ID destino debe estar entre 2 y 254. En la línea N") << "Deje los dos extremos";
    // clang-format on
}

// The entry starts with its heading and holds its example as the console shows it.
void TestQcfcExplain::entryOfACode()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, heading);
    QFETCH(QString, words);
    const Run run = qcfc(arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(heading), qPrintable(run.out));
    // simplified() turns line breaks and runs of blanks into one blank, so a phrase that the
    // wrapping splits over two lines is still found.
    QVERIFY2(run.out.simplified().contains(words), qPrintable(run.out));
    QCOMPARE(shownCodes(run.out).size(), 1);
    // Text is wrapped at 80 characters. Two kinds of line may be longer: the heading, known by its
    // first ten characters ("action-nam"), and lines indented by four blanks.
    for (const QString &line : run.out.split('\n'))
        QVERIFY2(line.size() <= 80 || line.startsWith(heading.left(10)) || line.startsWith("    "), qPrintable(line));
}

void TestQcfcExplain::entryOfAPastedMessage_data()
{
    // clang-format off
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("whole console line") << QString::fromUtf8("Error: la acción no es válida. En la línea 3 \"7<-t1:5@Vox\"")
                                        << QStringList{"action-name"};
    QTest::newRow("without the line") << QString::fromUtf8("Error: la acción no es válida.") << QStringList{"action-name"};
    QTest::newRow("without the full stop") << QString::fromUtf8("Error: la acción no es válida") << QStringList{"action-name"};
    // Here the line number stands in front of the message and no line is quoted.
    QTest::newRow("with \"Error en la línea N:\"") << QString::fromUtf8("Error en la línea 3: la acción no es válida.")
                                                  << QStringList{"action-name"};
    QTest::newRow("blanks and a line break") << QString::fromUtf8("  Error: la acción no es\nválida. En la línea 3 \"7<-t1:5@Vox\"\n")
                                             << QStringList{"action-name"};
    // One message, three causes: the quoted line says which; without it, all three.
    QTest::newRow("empty destinations") << QString::fromUtf8("Error: ID de recepción debe ser un número. En la línea 1 \"5->t1:\"")
                                        << QStringList{"empty-destinations"};
    // The blank before the comma makes "7 " no number, while the list itself is not empty, which
    // separates this cause from the one above.
    QTest::newRow("destination number") << QString::fromUtf8("Error: ID de recepción debe ser un número. En la línea 4 \"5->t1:7 ,8\"")
                                        << QStringList{"destination-number"};
    QTest::newRow("receive shape") << QString::fromUtf8("Error: ID de recepción debe ser un número. En la línea 2 \"7<-t1:1000@Vol\"")
                                   << QStringList{"receive-shape"};
    // The order counts too: the lists are compared element by element.
    QTest::newRow("three causes") << QString::fromUtf8("Error: ID de recepción debe ser un número.")
                                  << QStringList{"empty-destinations", "destination-number", "receive-shape"};
    // The full stop after "línea" tells the single destination from a range's end.
    QTest::newRow("single destination") << QString::fromUtf8("Error: ID destino debe estar entre 2 y 254. En la línea. 1 \"5->t1:255\"")
                                        << QStringList{"destination-range"};
    QTest::newRow("range end") << QString::fromUtf8("Error: ID destino debe estar entre 2 y 254. En la línea 1 \"5->t1:3-300\"")
                               << QStringList{"range-bound"};
    QTest::newRow("the sender's count") << QString::fromUtf8("Error: máximo de 3 rangos de ID para 5-> .")
                                        << QStringList{"too-many-ranges"};
    QTest::newRow("empty document") << QString::fromUtf8("Error: archivo vacío.") << QStringList{"empty-document"};
    QTest::newRow("a single word") << QString::fromUtf8("Error: sintáxis en línea 2 \"hola\"") << QStringList{"single-word"};
    QTest::newRow("warning as --warnings writes it")
        << QString::fromUtf8("aviso: línea 3: el dispositivo 5 no envía t2 al dispositivo 7, así que esta regla nunca se activa (falta una regla de envío como 5->t2:7)")
        << QStringList{"unfed"};
    // Without "aviso: línea 3:" in front, the sentence alone has to be enough.
    QTest::newRow("warning without its line")
        << QString::fromUtf8("el dispositivo 7 no tiene una regla de recepción para ax de 5, así que lo enviado se pierde (falta una regla como 7<-ax:5@Vol)")
        << QStringList{"unheard"};
    // A range is worded differently from a single device ("ningún dispositivo de 9-12 tiene"
    // against "el dispositivo 7 no tiene"), yet both lead to the same code.
    QTest::newRow("warning on a range")
        << QString::fromUtf8("aviso: línea 1: ningún dispositivo de 9-12 tiene una regla de recepción para t1,ax de 5, así que lo enviado se pierde (falta una regla como 9<-t1:5@Vol)")
        << QStringList{"unheard"};
    QTest::newRow("warning as the window's tooltip words it")
        << QString::fromUtf8("Aviso: el dispositivo 5 no envía t2 al dispositivo 7, así que esta regla nunca se activa (falta una regla de envío como 5->t2:7)")
        << QStringList{"unfed"};
    QTest::newRow("a line that looks like a rule")
        << QString::fromUtf8("aviso: línea 2: parece una regla pero no tiene «->» ni «<-»: se ignora")
        << QStringList{"rule-like"};
    QTest::newRow("a document of two lists")
        << QString::fromUtf8("aviso: línea 4: el documento mezcla acciones en inglés y en español: «Onda2» es de la lista española (código 14) y «Play», de la inglesa; desde el código 13 las dos listas difieren: en la inglesa, el 14 es «Freq2»")
        << QStringList{"mixed-actions"};
    // clang-format on
}

void TestQcfcExplain::entryOfAPastedMessage()
{
    QFETCH(QString, pasted);
    QFETCH(QStringList, codes);
    // The pasted message is Spanish both times; the language asked for must not change which
    // entries are found.
    for (const char *language : {"es", "en"}) {
        const Run run = qcfc({"explain", "--lang", language, pasted});
        QCOMPARE(run.status, 0);
        QCOMPARE(shownCodes(run.out), codes);
    }
}

void TestQcfcExplain::everyConsoleMessageFindsItsEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    // Each kind's own example line: the console's message for it finds the kind's entry.
    const QList<QPair<const char *, const char *>> lines = {
        {"", "empty-document"},
        {"hola", "single-word"},
        {"1234->t1:7", "send-shape"},
        {"5->:7", "empty-sensor-list"},
        {"5->T1:7", "sensor-name"},
        {"5->t1:", "empty-destinations"},
        {"5->t1:7,8,9,10", "too-many-ranges"},
        {"5->t1:x", "destination-number"},
        {"5->t1:255", "destination-range"},
        {"5->t1:3-", "range-syntax"},
        {"5->t1:3-300", "range-bound"},
        {"7<-t1:1000@Vol", "receive-shape"},
        {"1<-t1:5@Vol", "receiver-range"},
        {"7<-:5@Vol", "empty-sensor"},
        {"7<-t9:5@Vol", "sensor-text"},
        {"7<-t1:5@", "empty-action"},
        {"7<-t1:5@Vox", "action-name"},
        {"7<-t1:5@Vol[1,200]", "mapping-range"},
    };
    // A kind added to the table without an example line here makes the counts differ, and the test
    // fails before any row is made.
    QCOMPARE(lines.size(), int(FaultTable::end() - FaultTable::begin()));
    for (const auto &line : lines)
        QTest::newRow(line.second) << QString::fromUtf8(line.first) << QString::fromLatin1(line.second);
}

void TestQcfcExplain::everyConsoleMessageFindsItsEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    const VerificationResult result = Verifier::verify(text);
    // The example must really fail, and with the expected kind, before explain is asked; a failure
    // here points to the verifier or the example line, a later one to the lookup.
    QVERIFY(result.error);
    QCOMPARE(QString::fromLatin1(FaultTable::code(result.fault.kind)), code);
    const Run run = qcfc({"explain", result.message});
    QCOMPARE(run.status, 0);
    // Exactly one code is accepted, even for the message that three kinds share: for "5->t1:" the
    // quoted line has to narrow it to empty-destinations.
    QCOMPARE(shownCodes(run.out), QStringList{code});
}

void TestQcfcExplain::nothingMatches_data()
{
    QTest::addColumn<QString>("asked");
    QTest::newRow("unknown code") << "no-such-code";
    QTest::newRow("an error of another program") << "Error: segmentation fault";
    // This is how "Error: la acción no es válida." begins, so the beginning of a real message must
    // not be enough to match.
    QTest::newRow("half a word") << "Error: la";
    QTest::newRow("a blank") << " ";
}

// Status 1, a reason on standard error, nothing on standard output; a blank is no code at all
// (status 2).
void TestQcfcExplain::nothingMatches()
{
    QFETCH(QString, asked);
    const Run run = qcfc({"explain", asked});
    QCOMPARE(run.status, asked.trimmed().isEmpty() ? 2 : 1);
    QCOMPARE(run.out, QString());
    // One line break means the reason takes a single line.
    QCOMPARE(run.err.count('\n'), 1);
}

// Starts without a graphical interface, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestQcfcExplain)
#include "tst_qcfcexplain.moc"
