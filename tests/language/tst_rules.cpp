// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass with its send and receive parsers: records, every message, lines.
#include "base/decimal.h"
#include "language/faulttable.h"
#include "language/rendering.h"
#include "language/ruleline.h"
#include "language/verificationpass.h"
#include "language/verifier.h"

#include <QtTest>

namespace {

// The message must bring its own final blank, since the number follows directly: the syntax
// message with 1 and abc ends in: línea 1 "abc". It is decoded as UTF-8 because of its accents.
QString lineMessage(const char *message, int n, const QString &line)
{
    return QString::fromUtf8(message) + QString::number(n) + QStringLiteral(" \"") + line + QLatin1Char('"');
}

// Meant for the result of a single rule, where one table holds one record. Send records win if
// both tables are filled. A device present in a table must have at least one record, since front()
// on an empty list is undefined.
QString firstRecord(const VerificationResult &result)
{
    if (!result.send.empty())
        return Rendering::record(result.send.begin()->second.front());
    if (!result.receive.empty())
        return Rendering::record(result.receive.begin()->second.front());
    return QString();
}

} // namespace

// The rows with one rule per text pin down the record or the exact message. The later tests cover
// what needs several lines: numbering, the order of tables and keys, and the expected number of
// lines. VerificationPass is driven directly only in expectedLines; the other tests of rules go
// through Verifier::verify.
class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void records_data();
    void records();
    void errors_data();
    void errors();
    void consoleText_data();
    void consoleText();
    void lineSeparators_data();
    void lineSeparators();
    void tablesAndKeys();
    void transcriptRenderings();
    void expectedLines_data();
    void expectedLines();
    void decimalNumbers();
    void hostileInput_data();
    void hostileInput();
};

// Records, JSON and warnings write their numbers with Decimal: every small value, the edges
// of its table and of int.
void TestRules::decimalNumbers()
{
    // The smallest int is listed because its absolute value does not fit in an int, so code that
    // simply negates it would overflow.
    QList<int> values = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1000000, 1000000};
    for (int n = -1100; n <= 1100; ++n)
        values << n;
    for (int value : values) {
        // The buffer starts with "x" to show that the number is added behind what is already there
        // and does not replace it.
        QByteArray written = "x";
        Decimal::append(written, value);
        QCOMPARE(written, "x" + QByteArray::number(value));
    }
}

void TestRules::records_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("record");

    // Send rules.
    QTest::newRow("send single") << "5->t1:7" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send mask 129") << "5->t1,ax:7" << 5 << "[0, 129, 7, 7, 0, 0, 0, 0]";
    // The bit of rz is 32768, which is 128 times 256, so the high byte is 128 and the low byte 0.
    // With three ranges all pairs are in use.
    QTest::newRow("send three ranges") << "5->rz:2-254,9,10" << 5 << "[128, 0, 2, 254, 9, 9, 10, 10]";
    // The mask collects bits and does not add numbers: t1 given twice still gives 1, not 2.
    QTest::newRow("send sensor twice") << "5->t1,t1:7" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send trimmed with comment") << "5->t1: 7 # hola" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send unicode blanks trimmed")
        << QString::fromUtf8("5->t1:\u00a07\u3000# x") << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    // The sender of a send rule may be any number of up to three digits. The limits of 2 and 254
    // apply to its destinations and to the receiver of a receive rule.
    QTest::newRow("send sender 0") << "0->t1:7" << 0 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send sender 999") << "999->t1:7" << 999 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send sender 005") << "005->t1:7" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("send destination 007") << "5->t1:007" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    // A destination is judged by its value, so four digits are fine here, while a sender of four
    // digits is an error.
    QTest::newRow("send destination 0007") << "5->t1:0007" << 5 << "[0, 1, 7, 7, 0, 0, 0, 0]";
    // A range whose start is above its end is neither refused nor turned round; both numbers go
    // into the record as written.
    QTest::newRow("send descending range") << "5->t1:9-3" << 5 << "[0, 1, 9, 3, 0, 0, 0, 0]";
    QTest::newRow("send third part ignored") << "5->t1:3-5-7" << 5 << "[0, 1, 3, 5, 0, 0, 0, 0]";
    // Whatever follows a second hyphen is not looked at, so not even the "x" is a fault.
    QTest::newRow("send third part ignored even if junk") << "5->t1:3-5-x" << 5 << "[0, 1, 3, 5, 0, 0, 0, 0]";
    QTest::newRow("send all sensors") << "5->t1,t2,t3,t4,t5,t6,t7,ax,ay,az,gx,gy,gz,rx,ry,rz:7" << 5
                                      << "[255, 255, 7, 7, 0, 0, 0, 0]";

    // Receive rules.
    QTest::newRow("receive plain") << "3<-t1:5@Vol" << 3 << "[0, 5, 5, 255, 255]";
    QTest::newRow("receive two values") << "3<-t1:5@Vol[10,100]" << 3 << "[0, 5, 5, 10, 100]";
    // A single mapping value goes into the last place and the first one keeps 255.
    QTest::newRow("receive one value") << "3<-t1:5@Vol[100]" << 3 << "[0, 5, 5, 255, 100]";
    QTest::newRow("receive limits") << "3<-t1:5@Vol[0,127]" << 3 << "[0, 5, 5, 0, 127]";
    QTest::newRow("receive 007") << "3<-t1:5@Vol[007]" << 3 << "[0, 5, 5, 255, 7]";
    QTest::newRow("receive comment") << "3<-t1:5@Vol # nota" << 3 << "[0, 5, 5, 255, 255]";
    QTest::newRow("receive mapping and comment") << "3<-t1:5@Vol[1,2] # nota" << 3 << "[0, 5, 5, 1, 2]";
    QTest::newRow("receive comment without blank") << "3<-t1:5@Vol#x" << 3 << "[0, 5, 5, 255, 255]";
    // Codes belong to whole names and cannot be worked out from the digit in them: Delay1 and
    // Wave2 both give 13, while Onda2 gives 14. The three rows hold this fixed.
    QTest::newRow("receive Delay1") << "3<-t1:5@Delay1" << 3 << "[0, 5, 13, 255, 255]";
    QTest::newRow("receive Wave2") << "3<-t1:5@Wave2" << 3 << "[0, 5, 13, 255, 255]";
    QTest::newRow("receive Onda2") << "3<-t1:5@Onda2" << 3 << "[0, 5, 14, 255, 255]";
    QTest::newRow("receive sender 999") << "3<-t1:999@Vol" << 3 << "[0, 999, 5, 255, 255]";
    QTest::newRow("receive sender 0") << "3<-rz:0@Play" << 3 << "[15, 0, 0, 255, 255]";
    QTest::newRow("receive 254") << "254<-t1:5@Vol" << 254 << "[0, 5, 5, 255, 255]";
    // clang-format on
}

void TestRules::records()
{
    QFETCH(QString, line);
    QFETCH(int, device);
    QFETCH(QString, record);
    const VerificationResult result = Verifier::verify(line);
    QVERIFY2(!result.error, qPrintable(result.message));
    // The key is the device before the arrow: the sender in a send rule, the receiver in a receive
    // rule. Leading zeros are gone by then, so 005 is listed as 5.
    QCOMPARE(result.keylist, std::vector<int>{device});
    QCOMPARE(firstRecord(result), record);
}

void TestRules::errors_data()
{
    // clang-format off
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    const char *syntax = "Error: sintáxis en línea ";
    const char *senderId = "Error: ID de envío debe ser un número. En la línea ";
    const char *emptySensors = "Error: la lista de sensores no puede estar vacía. En la línea ";
    const char *sensorName = "Error: el nombre del sensor no es válido. En la línea ";
    const char *receiverId = "Error: ID de recepción debe ser un número. En la línea ";
    // The two messages for a destination out of range differ by one full stop after "línea". The
    // first is used for a single destination, the second for either end of a range, and the rows
    // must not mix them.
    const char *destRange1 = "Error: ID destino debe estar entre 2 y 254. En la línea. ";
    const char *destRange2 = "Error: ID destino debe estar entre 2 y 254. En la línea ";
    const char *rangeSyntax = "Error: error de sintaxis en la línea ";
    const char *receiverRange = "Error: ID de recepción debe estar entre 2 y 254. En la línea ";
    const char *emptySensor = "Error: el sensor debe ser válido. En la línea ";
    const char *badSensor = "Error: el sensor no es válido. En la línea ";
    const char *emptyAction = "Error: la acción no puede estar vacía. En la línea ";
    const char *badAction = "Error: la acción no es válida. En la línea ";
    const char *mapping = "Error: los valores del mapeo deben estar entre 0 y 127. En la línea ";

    // Each text is a single line, so the expected message ends with number 1 and the line itself,
    // quoted unchanged with its blanks and comment.
    const auto row = [](const char *name, const QString &line, const char *message) {
        QTest::newRow(name) << line << lineMessage(message, 1, line);
    };
    // The pass itself.
    row("word abc", "abc", syntax);
    row("word t1", "t1", syntax);
    row("word 123", "123", syntax);
    row("word underscore", "a_b", syntax);
    row("word non-ASCII letters", QString::fromUtf8("Reproducción"), syntax);
    // Letters outside the basic plane take two units each and still count as letters of one word.
    // A test of single units would see surrogates and take the line for free text.
    row("word outside the BMP", QString::fromUtf8("\U0001D400\U0001D401"), syntax);
    // Send rules, in the order of their checks.
    row("send no colon", "5->t1", senderId);
    row("send four digits", "1234->t1:7", senderId);
    row("send leading blank", " 5->t1:7", senderId);
    // U+0665 is a digit in Unicode but not one of 0 to 9. The same holds for the other rows with
    // such digits, so a general digit test would accept too much.
    row("send Arabic-Indic sender", QString::fromUtf8("\u0665->t1:7"), senderId);
    row("send empty sensors", "5->:7", emptySensors);
    row("send trailing comma", "5->t1,:7", sensorName);
    row("send wrong case", "5->T1:7", sensorName);
    row("send blank before sensor", "5-> t1:7", sensorName);
    // The colon inside the comment is the one that divides the rule. The text before it, "t1:7 #
    // a", is then taken as the list of sensors, and no sensor has that name.
    row("send colon in comment", "5->t1:7 # a:b", sensorName);
    row("send empty destination", "5->t1:", receiverId);
    row("send only comment as destination", "5->t1: # x", receiverId);
    // Blanks are trimmed around the whole list of destinations but not around its items, so " 8"
    // is no number.
    row("send blank inside list", "5->t1:7, 8", receiverId);
    row("send destination 1", "5->t1:1", destRange1);
    row("send destination 255", "5->t1:255", destRange1);
    row("send destination huge", "5->t1:99999999999", destRange1);
    // 4294967303 is 2 to the power of 32 plus 7. Cut down to 32 bits it would become 7 and pass,
    // so the range has to be checked before any such loss.
    row("send destination wraps to 7 in 32 bits", "5->t1:4294967303", destRange1);
    row("send Arabic-Indic destination", QString::fromUtf8("5->t1:\u0667"), receiverId);
    row("send range end 300", "5->t1:3-300", destRange2);
    row("send range start 1", "5->t1:1-3", destRange2);
    row("send range open", "5->t1:3-", rangeSyntax);
    row("send range Arabic-Indic", QString::fromUtf8("5->t1:3-\u0665"), rangeSyntax);
    // This message names the sender and has neither a line number nor the quoted line, so it
    // cannot be built with the helper above.
    QTest::newRow("send four ranges") << "5->t1:7,8,9,10"
                                      << QString::fromUtf8("Error: máximo de 3 rangos de ID para 5-> .");
    // The sender appears as a number, not as written: 005 gives "5->".
    QTest::newRow("send four ranges sender 005") << "005->t1:7,8,9,10"
                                                 << QString::fromUtf8("Error: máximo de 3 rangos de ID para 5-> .");
    // Receive rules, in the order of their checks.
    row("receive no at", "3<-t1:5Vol", receiverId);
    row("receive sender 1000", "3<-t1:1000@Vol", receiverId);
    row("receive leading blank", " 3<-t1:5@Vol", receiverId);
    row("receive Arabic-Indic sender", QString::fromUtf8("3<-t1:\u0665@Vol"), receiverId);
    // With both arrows in a line the rule has to pass as send and as receive. This one is a good
    // send rule and fails as a receive rule; the last row of the table is the opposite case.
    row("receive comment of a send rule", "5->t1:7 # <-", receiverId);
    row("receiver 1", "1<-t1:5@Vol", receiverRange);
    row("receiver 255", "255<-t1:5@Vol", receiverRange);
    row("receive empty sensor", "3<-:5@Vol", emptySensor);
    row("receive t9", "3<-t9:5@Vol", badSensor);
    // The later colon and the later "@", both in the comment, divide this rule. Everything before
    // that colon becomes the name of the sensor, which is not valid.
    row("receive sender colon in comment", "3<-t1:5@Vol[1,2]#x:9@y", badSensor);
    row("receive empty action", "3<-t1:5@", emptyAction);
    row("receive comment only", "3<-t1:5@ # x", emptyAction);
    // Brackets that do not hold one or two numbers are not read as a mapping. They stay part of
    // the action's name, so the fault is that of the action and not of the mapping's range.
    row("receive empty brackets", "3<-t1:5@Vol[]", badAction);
    row("receive three values", "3<-t1:5@Vol[1,2,3]", badAction);
    row("receive junk after mapping", "3<-t1:5@Vol[1,2]x", badAction);
    // A blank after the action is accepted before a comment, but at the end of the line it counts
    // as part of the name.
    row("receive trailing blank", "3<-t1:5@Vol ", badAction);
    row("receive Arabic-Indic mapping", QString::fromUtf8("3<-t1:5@Vol[\u0665]"), badAction);
    row("receive mapping 128", "3<-t1:5@Vol[128]", mapping);
    row("receive map1 first", "3<-t1:5@Vol[200,300]", mapping);
    row("receive mapping huge", "3<-t1:5@Vol[99999999999]", mapping);
    // 4294967297 would become 1 in 32 bits, a valid mapping value, so this row guards against the
    // same loss as the destination above.
    row("receive mapping wraps in 32 bits", "3<-t1:5@Vol[4294967297]", mapping);
    row("receive comment of a receive rule", "3<-t1:5@Vol # ->", senderId);
    // clang-format on
}

void TestRules::errors()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    const VerificationResult result = Verifier::verify(line);
    QVERIFY(result.error);
    QCOMPARE(result.message, message);
    // After a fault the console text has just the opening line and the message; no closing
    // "Verificado" line follows.
    QCOMPARE(result.console, QStringLiteral("Analizando...\n") + message + QLatin1Char('\n'));
    QCOMPARE(result.errorLine, 1);
    // No keys are handed out after a fault.
    QVERIFY(result.keylist.empty());
    // The sentence can also be made straight from one line read on its own, without the pass, and
    // both ways must give the same words. For four ranges this means that the sender's number is
    // found from the line alone.
    QCOMPARE(FaultTable::sentence(RuleLine::read(line).fault.kind, 1, line), message);
}

void TestRules::consoleText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("console");
    const QString ok = QStringLiteral("Analizando...\nVerificado... OK.\n");
    // A text without any line is an error, but one line break already makes an empty line, and
    // that is accepted.
    QTest::newRow("empty document") << "" << QString::fromUtf8("Analizando...\nError: archivo vacío.\n");
    QTest::newRow("one line break") << "\n" << ok;
    QTest::newRow("free text ignored") << "a b\nhola, mundo\n" << ok;
    QTest::newRow("indented comment") << "   # 5->t1:7" << ok;
    QTest::newRow("example") << "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n" << ok;
    QTest::newRow("second line wrong, third never read")
        << "5->t1:7\n5->t1:1\nabc"
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. "
                             "En la línea. 2 \"5->t1:1\"\n");
    // Empty lines and comments are counted as well, so the number is the line's place in the text
    // and not its place among the rules.
    QTest::newRow("line 4 abc")
        << "\n# x\n5->t1:7\nabc\n"
        << QString::fromUtf8("Analizando...\nError: sintáxis en línea 4 \"abc\"\n");
    // clang-format on
}

void TestRules::consoleText()
{
    QFETCH(QString, text);
    QFETCH(QString, console);
    QCOMPARE(Verifier::verify(text).console, console);
}

void TestRules::lineSeparators_data()
{
    // clang-format off
    QTest::addColumn<QString>("separator");
    QTest::newRow("LF") << "\n";
    QTest::newRow("CR") << "\r";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("VT") << "\v";
    QTest::newRow("FF") << "\f";
    QTest::newRow("FS") << QString(QChar(0x1c));
    QTest::newRow("GS") << QString(QChar(0x1d));
    QTest::newRow("RS") << QString(QChar(0x1e));
    QTest::newRow("NEL") << QString(QChar(0x85));
    QTest::newRow("LINE SEPARATOR") << QString(QChar(0x2028));
    QTest::newRow("PARAGRAPH SEPARATOR") << QString(QChar(0x2029));
    // clang-format on
}

void TestRules::lineSeparators()
{
    QFETCH(QString, separator);
    const VerificationResult result = Verifier::verify(QStringLiteral("5->t1:7") + separator + QStringLiteral("#x")
                                                       + separator + QStringLiteral("abc") + separator);
    QCOMPARE(result.message, QString::fromUtf8("Error: sintáxis en línea 3 \"abc\""));
    // A final terminator does not start an empty fourth line, and one alone is a line.
    QVERIFY(!Verifier::verify(separator).error);
}

void TestRules::tablesAndKeys()
{
    const VerificationResult result = Verifier::verify(
        QStringLiteral("9->t1:3\n3<-t1:9@Vol\n5->t2:3\n10<-t1:9@Play\n9->t2:4-6\n9<-t2:5@Stop\n"));
    QVERIFY(!result.error);
    // The keys of both tables are merged, each once and sorted as numbers. Device 9 has two send
    // rules and one receive rule but one entry, and 10 comes after 9, where sorting as text would
    // put it first.
    QCOMPARE(result.keylist, (std::vector<int>{3, 5, 9, 10}));
    QCOMPARE(Rendering::table(result.send), QStringLiteral("{5: [[0, 2, 3, 3, 0, 0, 0, 0]], "
                                                           "9: [[0, 1, 3, 3, 0, 0, 0, 0], [0, 2, 4, 6, 0, 0, 0, 0]]}"));
    QCOMPARE(Rendering::table(result.receive), QStringLiteral("{3: [[0, 9, 5, 255, 255]], "
                                                              "9: [[1, 5, 2, 255, 255]], 10: [[0, 9, 0, 255, 255]]}"));
}

void TestRules::transcriptRenderings()
{
    const VerificationResult result = Verifier::verify(
        QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n"));
    QCOMPARE(Rendering::table(result.send), QStringLiteral("{5: [[0, 129, 7, 7, 9, 12, 0, 0]]}"));
    QCOMPARE(Rendering::table(result.receive), QStringLiteral("{7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}"));
    // An empty table is written as a bare pair of braces.
    QCOMPARE(Rendering::table(SendTable()), QStringLiteral("{}"));
}

void TestRules::expectedLines_data()
{
    // clang-format off
    QTest::addColumn<qint64>("expected");
    QTest::newRow("none") << qint64(0);
    QTest::newRow("exact") << qint64(6000);
    QTest::newRow("far too few") << qint64(100);
    QTest::newRow("far too many") << qint64(200000);
    // clang-format on
}

// However far off the expected number of lines, the pass keeps every record in order: one
// device holds the first half of the text, forty share the second.
void TestRules::expectedLines()
{
    QFETCH(qint64, expected);
    VerificationPass pass;
    // The expected number is given before the first line is added. It may change how room is set
    // aside, but not the result.
    pass.expectLines(expected);
    QString text;
    for (int number = 1; number <= 6000; ++number) {
        const int device = number <= 3000 ? 2 : 10 + number / 2 % 40;
        // Odd lines send and even lines receive. The send records of one device are all alike, so
        // it is the changing mapping value that shows whether the order was kept. It stays below
        // 100 and thus within the limit of 127.
        const QString line = number % 2
                               ? QStringLiteral("%1->t1:%2").arg(device).arg(device + 1)
                               : QStringLiteral("%1<-t1:%2@Vol[%3]").arg(device + 1).arg(device).arg(number % 100);
        text += line + QLatin1Char('\n');
        // Every line must be accepted, since a fault would end the pass early and leave too little
        // to compare.
        QVERIFY(pass.add(number, RuleLine::read(line), line));
    }
    const VerificationResult result = pass.finish();
    // The same text goes through the usual way in one call, and its tables and keys serve as the
    // reference for the pass filled by hand.
    const VerificationResult reference = Verifier::verify(text);
    QCOMPARE(Rendering::table(result.send), Rendering::table(reference.send));
    QCOMPARE(Rendering::table(result.receive), Rendering::table(reference.receive));
    QCOMPARE(result.keylist, reference.keylist);
}

void TestRules::hostileInput_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    // An empty message means that the text must verify. "action" and "receiver" stand for the
    // start of a message, and any other text is compared in full. The short forms spare the rows a
    // second copy of a line with millions of characters.
    QTest::addColumn<QString>("message");
    const QString longBlanks(10 * 1000 * 1000, QLatin1Char(' '));
    // The length is given because fromUtf8 would otherwise stop at the first NUL. The text has 14
    // units: seven before the rule and seven in it.
    QTest::newRow("NUL in free text and comments") << QString::fromUtf8("#\0\n\0 \0\n5->t1:7", 14) << "";
    // A NUL is not trimmed as a blank is, so "7" followed by NUL is no number.
    QTest::newRow("NUL after a destination") << QString::fromUtf8("5->t1:7\0", 8) << "receiver";
    // The NUL breaks the word, so the line is free text and ignored; "abc" without it would be a
    // syntax error.
    QTest::newRow("NUL inside a word") << QString::fromUtf8("ab\0c", 4) << "";
    // Half a surrogate pair before the 3 keeps the receiver from being a number. The message has
    // to quote both halves unchanged.
    QTest::newRow("lone surrogates") << QString(QChar(0xd800)) + QStringLiteral("3<-t1:5@Vol")
                                            + QChar(0xdc00)
                                     << lineMessage("Error: ID de recepción debe ser un número. En la línea ", 1,
                                                    QString(QChar(0xd800)) + QStringLiteral("3<-t1:5@Vol")
                                                        + QChar(0xdc00));
    // The blanks between "@" and "x" belong to the action's name. On a line of this length, a step
    // that scans the rest again from each character would need about 10 to the power of 14 steps.
    QTest::newRow("10 MB receive line") << QStringLiteral("3<-t1:5@") + longBlanks + QStringLiteral("x")
                                        << "action";
    // The blanks at the end are trimmed, which leaves an empty item after the comma, and an empty
    // item is no number.
    QTest::newRow("10 MB send line") << QStringLiteral("5->t1:7,") + longBlanks << "receiver";
    // Each colon could divide sensor and sender, but no "@" follows, so no division of the line
    // gives a rule.
    QTest::newRow("10 MB of colons") << QStringLiteral("3<-") + QString(10 * 1000 * 1000, QLatin1Char(':'))
                                     << "receiver";
    QTest::newRow("10 MB of brackets") << QStringLiteral("3<-t1:5@Vol") + QString(5 * 1000 * 1000, QLatin1Char('['))
                                               + QStringLiteral("[1]")
                                       << "action";
    // clang-format on
}

void TestRules::hostileInput()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const VerificationResult result = Verifier::verify(text);
    // The order matters: the empty text and the two short words have to be sorted out before the
    // comparison in full.
    if (message.isEmpty())
        QVERIFY(!result.error);
    else if (message == QLatin1String("action"))
        QVERIFY(result.message.startsWith(QString::fromUtf8("Error: la acción no es válida.")));
    else if (message == QLatin1String("receiver"))
        QVERIFY(result.message.startsWith(QString::fromUtf8("Error: ID de recepción debe ser un número.")));
    else
        QCOMPARE(result.message, message);
}

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
