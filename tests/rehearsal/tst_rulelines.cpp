// SPDX-License-Identifier: GPL-3.0-or-later
// Records back to rule lines: a table of records, the two names of the codes from 13 on, and
// every record of the shipped examples compiled, written back and compiled again.
#include "rehearsal/rulelines.h"
#include "language/nametables.h"
#include "language/verifier.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Lets the values of a record serve as a table column. Each kind needs its own declaration because
// the two are different types, with eight values and five.
Q_DECLARE_METATYPE(SendRecord::Values)
Q_DECLARE_METATYPE(ReceiveRecord::Values)

class TestRuleLines : public QObject
{
    Q_OBJECT
private slots:
    void sendLines_data();
    void sendLines();
    void receiveLines_data();
    void receiveLines();
    void everyActionCode();
    void examplesComeBackToTheSameRecords_data();
    void examplesComeBackToTheSameRecords();
};

void TestRuleLines::sendLines_data()
{
    // clang-format off
    QTest::addColumn<SendRecord::Values>("values");
    QTest::addColumn<QString>("line");
    // The low byte 129 is 128 + 1: bit 0 is t1 and bit 7 is ax. A destination with equal ends is
    // written as one number, 7, one with different ends as a range, and the 0-0 pair is left out.
    QTest::newRow("a device and a range") << SendRecord::Values{0, 129, 7, 7, 9, 12, 0, 0} << "5->t1,ax:7,9-12";
    // The ends keep the order they have in the record and are not sorted.
    QTest::newRow("a range written downwards") << SendRecord::Values{0, 1, 12, 9, 0, 0, 0, 0} << "5->t1:12-9";
    QTest::newRow("every sensor, three destinations")
        << SendRecord::Values{255, 255, 2, 2, 3, 254, 100, 100} << "5->t1,t2,t3,t4,t5,t6,t7,ax,ay,az,gx,gy,gz,rx,ry,rz:2,3-254,100";
    // The high byte carries bits 8 to 15, so 128 there is bit 15, the last of the sixteen sensors.
    QTest::newRow("rz alone, the mask's high bit") << SendRecord::Values{128, 0, 7, 7, 0, 0, 0, 0} << "5->rz:7";
    // A record that no rule line can express is written as its raw numbers, so none of its values
    // is hidden.
    QTest::newRow("no sensor: the numbers") << SendRecord::Values{0, 0, 7, 7, 0, 0, 0, 0}
                                            << "5-> [0, 0, 7, 7, 0, 0, 0, 0]";
    QTest::newRow("destination 255: the numbers") << SendRecord::Values{0, 1, 255, 255, 0, 0, 0, 0}
                                                  << "5-> [0, 1, 255, 255, 0, 0, 0, 0]";
    // clang-format on
}

void TestRuleLines::sendLines()
{
    QFETCH(SendRecord::Values, values);
    QFETCH(QString, line);
    QCOMPARE(RuleLines::ofSend(5, SendRecord::fromValues(values)), line);
}

void TestRuleLines::receiveLines_data()
{
    // clang-format off
    QTest::addColumn<ReceiveRecord::Values>("values");
    // The two columns differ for the codes from 13 to 19, where the English and Spanish lists name
    // different actions: the compilable line carries one name, the shown one both names and the
    // code.
    QTest::addColumn<QString>("compilable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a mapping of two values") << ReceiveRecord::Values{0, 5, 5, 10, 100} << "7<-t1:5@Vol[10,100]"
                                             << "7<-t1:5@Vol[10,100]";
    // A first value of 255 is left out of the brackets; when both are 255 the brackets go too, as
    // in the next row.
    QTest::newRow("only the last value") << ReceiveRecord::Values{0, 5, 5, 255, 7} << "7<-t1:5@Vol[7]"
                                         << "7<-t1:5@Vol[7]";
    QTest::newRow("no mapping, sender 999") << ReceiveRecord::Values{15, 999, 0, 255, 255} << "7<-rz:999@Play"
                                            << "7<-rz:999@Play";
    QTest::newRow("13: two actions") << ReceiveRecord::Values{7, 5, 13, 0, 127} << "7<-ax:5@Wave2[0,127]"
                                     << "7<-ax:5@Wave2/Delay1 (13)[0,127]";
    QTest::newRow("19: two actions") << ReceiveRecord::Values{0, 5, 19, 255, 255} << "7<-t1:5@GainNoise"
                                     << "7<-t1:5@GainNoise/Vol3 (19)";
    QTest::newRow("20: Spanish only") << ReceiveRecord::Values{0, 5, 20, 1, 2} << "7<-t1:5@VolRuido[1,2]"
                                      << "7<-t1:5@VolRuido[1,2]";
    QTest::newRow("action 21: the numbers") << ReceiveRecord::Values{0, 5, 21, 255, 255}
                                            << "7<- [0, 5, 21, 255, 255]" << "7<- [0, 5, 21, 255, 255]";
    QTest::newRow("sensor 16: the numbers") << ReceiveRecord::Values{16, 5, 5, 255, 255}
                                            << "7<- [16, 5, 5, 255, 255]" << "7<- [16, 5, 5, 255, 255]";
    // clang-format on
}

void TestRuleLines::receiveLines()
{
    QFETCH(ReceiveRecord::Values, values);
    QFETCH(QString, compilable);
    QFETCH(QString, shown);
    const ReceiveRecord record = ReceiveRecord::fromValues(values);
    QCOMPARE(RuleLines::ofReceive(7, record, RuleLines::Naming::Compilable), compilable);
    QCOMPARE(RuleLines::ofReceive(7, record, RuleLines::Naming::Shown), shown);
}

void TestRuleLines::everyActionCode()
{
    // Every name a code is written with compiles to that code; Shown names both actions
    // exactly where the lists part.
    for (int code = 0; code <= 20; ++code) {
        const QString compilable = RuleLines::actionName(code, RuleLines::Naming::Compilable);
        const QString shown = RuleLines::actionName(code, RuleLines::Naming::Shown);
        const VerificationResult verified = Verifier::verify(QStringLiteral("7<-t1:5@%1\n").arg(compilable));
        // The error is checked first because at(7) throws when the rule gave device 7 no record.
        QVERIFY2(!verified.error, qPrintable(compilable));
        QCOMPARE(verified.receive.at(7).front().action(), code);
        // Code 20 stays out of this range although it comes after 13: it has a Spanish name alone,
        // so there is no second action to show.
        if (code >= 13 && code <= 19)
            QCOMPARE(shown, QStringLiteral("%1/%2 (%3)")
                                .arg(NameTables::englishActions().at(code), NameTables::spanishActions().at(code))
                                .arg(code));
        else
            QCOMPARE(shown, compilable);
    }
    QCOMPARE(RuleLines::actionName(13, RuleLines::Naming::Shown), QString("Wave2/Delay1 (13)"));
    QCOMPARE(RuleLines::actionName(14, RuleLines::Naming::Shown), QString("Freq2/Onda2 (14)"));
    // Codes outside 0 to 20 have no name, and an empty text says so under both namings.
    QVERIFY(RuleLines::actionName(21, RuleLines::Naming::Shown).isEmpty());
    QVERIFY(RuleLines::actionName(-1, RuleLines::Naming::Compilable).isEmpty());
}

void TestRuleLines::examplesComeBackToTheSameRecords_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    // The macro has to be a string literal, since it is joined to the one beside it at compile
    // time.
    const QDir examples(QStringLiteral(QUIMBELO_SOURCE_DIR "/examples"));
    const QStringList names = examples.entryList({"*.qcf"});
    // Guards against a wrong path: an empty list would leave the test without rows and nothing
    // checked.
    QVERIFY(names.size() >= 4);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
    // clang-format on
}

void TestRuleLines::examplesComeBackToTheSameRecords()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const VerificationResult original = Verifier::verify(QString::fromUtf8(file.readAll()));
    QVERIFY(!original.error);
    // Sends are written first and receives after, whatever order the file had. This is enough
    // because the result keeps records by kind and by device; within one device's list their order
    // is preserved.
    QString written;
    for (const auto &[device, records] : original.send) {
        for (const SendRecord &record : records)
            written += RuleLines::ofSend(device, record) + '\n';
    }
    for (const auto &[device, records] : original.receive) {
        // The shown names, such as Wave2/Delay1 (13), are for reading; a line that is compiled
        // again needs the single name.
        for (const ReceiveRecord &record : records)
            written += RuleLines::ofReceive(device, record, RuleLines::Naming::Compilable) + '\n';
    }
    const VerificationResult again = Verifier::verify(written);
    QVERIFY2(!again.error, qPrintable(again.message));
    // Compares the devices, the number and order of their records and the values in them.
    QVERIFY(original.send == again.send);
    QVERIFY(original.receive == again.receive);
    QCOMPARE(again.keylist, original.keylist);
}

QTEST_GUILESS_MAIN(TestRuleLines)
#include "tst_rulelines.moc"
