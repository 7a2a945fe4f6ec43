// SPDX-License-Identifier: GPL-3.0-or-later
// The routing warnings: which rules never meet the rule on the other side, and their words.
#include "language/routingcheck.h"
#include "language/ruledocument.h"

#include <QtTest>

namespace {

// Feeds small rule texts to the routing check and compares the warnings as "line: message"
// strings, so a mismatch shows both the place and the Spanish wording. Each text goes through
// RoutingCheck::check and through RuleDocument, which must agree. Two further slots skip the
// texts: one measures the longest messages against their buffer size, the other fills a
// RoutingCheck by hand and asks it directly which sensors a device takes from a sender.
QStringList warningLines(const QVector<RoutingCheck::Warning> &warnings)
{
    QStringList lines;
    for (const RoutingCheck::Warning &warning : warnings)
        lines << QString::number(warning.line) + ": " + warning.message();
    return lines;
}

} // namespace

class TestRoutingCheck : public QObject
{
    Q_OBJECT
private slots:
    void warnings_data();
    void warnings();
    void longestWarningFitsItsRoom();
    void takenSensors();
};

void TestRoutingCheck::warnings_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    // In 5->t1:7 device 5 sends t1 to device 7; in 7<-t1:5@Vol device 7 takes t1 from 5. Sender,
    // sensor and destination must all match for the two to meet.
    QTest::newRow("sender and receiver meet") << "5->t1:7\n7<-t1:5@Vol\n" << QStringList{};
    QTest::newRow("descending range covers") << "5->t1:9-3\n7<-t1:5@Vol\n" << QStringList{};
    // A range is judged as a group, sensor by sensor: 8 takes t1 and 9 takes ax, so nothing is
    // lost although 7 takes neither.
    QTest::newRow("a range is heard when one member takes the sensor")
        << "5->t1,ax:7-9\n8<-t1:5@Vol\n9<-ax:5@Play\n" << QStringList{};
    // The ax half is heard, so the warning names t1 alone.
    QTest::newRow("each sensor sent to a device needs its receive rule")
        << "5->t1,ax:7\n7<-ax:5@Vol\n"
        << QStringList{QString::fromUtf8("1: el dispositivo 7 no tiene una regla de recepción para t1 de 5, así que lo "
                                         "enviado se pierde (falta una regla como 7<-t1:5@Vol)")};
    QTest::newRow("receive never fires")
        << "5->t1:8\n7<-t1:5@Vol\n8<-t1:5@Play\n"
        << QStringList{QString::fromUtf8("2: el dispositivo 5 no envía t1 al dispositivo 7, así que esta regla nunca se "
                                         "activa (falta una regla de envío como 5->t1:7)")};
    // The suggested rule is built from the first device of the range and the first lost sensor: 7
    // and t1 out of 7-9 and t1,ax.
    QTest::newRow("send into the void")
        << "5->t1,ax:7-9\n7<-gz:5@Vol\n"
        << QStringList{QString::fromUtf8("1: ningún dispositivo de 7-9 tiene una regla de recepción para t1,ax de 5, así "
                                         "que lo enviado se pierde (falta una regla como 7<-t1:5@Vol)"),
                       QString::fromUtf8("2: el dispositivo 5 no envía gz al dispositivo 7, así que esta regla nunca se "
                                         "activa (falta una regla de envío como 5->gz:7)")};
    // One warning per destination, in the order written, a range as written; a destination
    // written twice is warned once.
    QTest::newRow("a warning for each destination")
        << "5->t1,ax:8,12-9,8\n10<-ax:5@Play\n"
        << QStringList{QString::fromUtf8("1: el dispositivo 8 no tiene una regla de recepción para t1,ax de 5, así que "
                                         "lo enviado se pierde (falta una regla como 8<-t1:5@Vol)"),
                       QString::fromUtf8("1: ningún dispositivo de 12-9 tiene una regla de recepción para t1 de 5, así "
                                         "que lo enviado se pierde (falta una regla como 12<-t1:5@Vol)")};
    QTest::newRow("a receive from another sender does not count")
        << "5->t1:7\n7<-t1:6@Vol\n6->t1:8\n8<-t1:6@Vol\n"
        << QStringList{QString::fromUtf8("1: el dispositivo 7 no tiene una regla de recepción para t1 de 5, así que lo "
                                         "enviado se pierde (falta una regla como 7<-t1:5@Vol)"),
                       QString::fromUtf8("2: el dispositivo 6 no envía t1 al dispositivo 7, así que esta regla nunca se "
                                         "activa (falta una regla de envío como 6->t1:7)")};
    // Both lines have to be rejected for the list to stay empty: a valid first line would go
    // unheard at device 1, and a valid second one would wait for a send from 5 to 7.
    QTest::newRow("wrong lines are not warned") << "5->t1:1\n7<-t1:5@Vol[200]\n" << QStringList{};
    // clang-format on
}

void TestRoutingCheck::warnings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    QCOMPARE(warningLines(RoutingCheck::check(text)), warnings);
    // The document model, from the facts it keeps of each line, finds the same.
    QCOMPARE(warningLines(RuleDocument(text).warnings()), warnings);
}

// qcfc words each warning into a buffer of longestMessage bytes: the longest warnings, with
// every sensor and the widest IDs, must fit.
void TestRoutingCheck::longestWarningFitsItsRoom()
{
    using Warning = RoutingCheck::Warning;
    // The three cases reach the three wordings: one destination (255 to 255), a range (254 to 253,
    // written downwards) and a receive rule that never fires. 0xffff names all 16 sensors; the
    // last case carries a single one, bit 15.
    for (const Warning &warning : {Warning{1, Warning::Kind::Unheard, 999, 0xffff, 255, 255},
                                   Warning{1, Warning::Kind::Unheard, 999, 0xffff, 254, 253},
                                   Warning{1, Warning::Kind::Unfed, 999, 1 << 15, 255, 255}}) {
        // Starts empty for each warning because appendMessage adds to what is there. Its size
        // counts bytes, the unit of the buffer, not letters.
        QByteArray written;
        warning.appendMessage(written);
        QVERIFY2(written.size() <= Warning::longestMessage, written.constData());
    }
}

void TestRoutingCheck::takenSensors()
{
    RoutingCheck check;
    check.add(1, RuleLine::read(u"7<-t1:5@Vol"));
    check.add(2, RuleLine::read(u"7<-ax:5@Vol"));
    check.add(3, RuleLine::read(u"8<-t2:5@Vol"));
    // The same bit numbers that NameTables::sensorIndex gives for these words.
    const int t1 = 1 << 0, t2 = 1 << 1, ax = 1 << 7;
    // The answer is the part of the asked mask that device 7 takes from 5, gathered over both of
    // its rules: 131 asked, 129 returned, with t2 left out because that rule belongs to device 8.
    QCOMPARE(check.takenBy(7, 5, t1 | t2 | ax), t1 | ax);
    QCOMPARE(check.takenBy(8, 5, t1 | t2 | ax), t2);
    QCOMPARE(check.takenBy(7, 6, t1 | t2 | ax), 0);
    check.clear();
    QCOMPARE(check.takenBy(7, 5, t1), 0);
}

QTEST_GUILESS_MAIN(TestRoutingCheck)
#include "tst_routingcheck.moc"
