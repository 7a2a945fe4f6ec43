// SPDX-License-Identifier: GPL-3.0-or-later
// What virtual devices hold against the text, over a table of wrong uploads: each row's
// devices take the records of another text (a line changed, left out, repeated, moved), and
// the comparison names each difference.
#include "rehearsal/datagramdecoder.h"
#include "rehearsal/programcomparison.h"
#include "language/verifier.h"
#include "upload/oscmessage.h"

#include <QtTest>

namespace {

// Programs three devices: 5 with two /send records, 7 with two /receive records and 9 with one.
// Device 12 is named as a destination and gets no programming of its own, which the row with a
// device more relies on.
const QString expectedText = QStringLiteral("5->t1,ax:7,9-12\n"
                                            "5->rz:9\n"
                                            "7<-t1:5@Vol[10,100]\n"
                                            "7<-t2:5@Play\n"
                                            "9<-ax:5@Onda2\n");

// The devices as an upload of `text` leaves them, each fed its messages in order at the
// pause, or at `gap` milliseconds for the device `fast`, and without /commit and /endprog
// for the device `unfinished`.
std::map<int, VirtualDeviceState> upload(const QString &text, int fast, int gap, int unfinished)
{
    const VerificationResult verified = Verifier::verify(text);
    std::map<int, VirtualDeviceState> states;
    // operator[] creates a waiting state for each of the four, so a device that the text leaves
    // out is still there to be compared.
    for (int device : {5, 7, 9, 12})
        states[device];
    for (int device : verified.keylist) {
        QVector<OscMessage> messages{OscMessage::initprog()};
        // A device may have records of one kind alone, as 5 has in the text above, and at() throws
        // for a missing key; hence the count first. Sends go before receives, since a device
        // reports a /send that follows a /receive.
        if (verified.send.count(device)) {
            for (const SendRecord &record : verified.send.at(device))
                messages.append(OscMessage("/send", QVector<int>(record.values().begin(), record.values().end())));
        }
        if (verified.receive.count(device)) {
            for (const ReceiveRecord &record : verified.receive.at(device))
                messages.append(OscMessage("/receive", QVector<int>(record.values().begin(), record.values().end())));
        }
        // 0 is no device here, so passing it for fast or unfinished picks none.
        if (device != unfinished)
            messages << OscMessage::commit() << OscMessage::endprog();
        // The clock starts again for each device, because each state measures the gaps between its
        // own messages.
        qint64 time = 0;
        for (const OscMessage &sent : messages) {
            ReceivedMessage message = DatagramDecoder::decode(sent.toDatagram());
            message.device = device;
            message.time = time;
            states[device].take(message);
            // Times are in nanoseconds, and qint64 keeps a minute, 60000 * 1000000, from
            // overflowing an int.
            time += (device == fast ? gap : 250) * qint64(1000000);
        }
    }
    return states;
}

} // namespace

class TestProgramComparison : public QObject
{
    Q_OBJECT
private slots:
    void differences_data();
    void differences();
    void onlyTheDevicesAskedForAreExpected();
};

void TestProgramComparison::differences_data()
{
    // clang-format off
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("fast"); // the device whose messages come `gap` apart
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("unfinished");
    QTest::addColumn<QStringList>("differences");

    QTest::newRow("the same") << expectedText << 0 << 250 << 0 << QStringList();
    QTest::newRow("the same, a minute apart") << expectedText << 5 << 60000 << 0 << QStringList();
    // replace and remove work in place, so these rows change a copy of the constant text.
    QTest::newRow("one record changed")
        << QString(expectedText).replace("Vol[10,100]", "Vol[10,101]") << 0 << 250 << 0
        << QStringList{"7: el registro /receive 1 es distinto: se esperaba 7<-t1:5@Vol[10,100], llegó 7<-t1:5@Vol[10,101]"};
    QTest::newRow("a record left out")
        << QString(expectedText).remove("7<-t2:5@Play\n") << 0 << 250 << 0
        << QStringList{"7: falta el registro /receive 2: 7<-t2:5@Play"};
    QTest::newRow("a record more")
        << expectedText + "7<-t3:5@Stop\n" << 0 << 250 << 0 << QStringList{"7: el registro /receive 3 sobra: 7<-t3:5@Stop"};
    // Device 5 then holds three sends, the last two alike. This is told as one record that came
    // twice, not as a third record left over, which is how the row above is told.
    QTest::newRow("a record twice")
        << expectedText + "5->rz:9\n" << 0 << 250 << 0 << QStringList{"5: el registro /send 2 llegó 2 veces: 5->rz:9"};
    QTest::newRow("a record three times")
        << expectedText + "9<-ax:5@Onda2\n9<-ax:5@Onda2\n" << 0 << 250 << 0
        << QStringList{"9: el registro /receive 1 llegó 3 veces: 9<-ax:5@Freq2/Onda2 (14)"};
    // Two records swapped give a single difference, at the first place that does not fit.
    QTest::newRow("out of order")
        << QString("5->rz:9\n5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n7<-t2:5@Play\n9<-ax:5@Onda2\n") << 0 << 250 << 0
        << QStringList{"5: fuera de orden: en el lugar 1 de /send llegó 5->rz:9; se esperaba 5->t1,ax:7,9-12"};
    QTest::newRow("a device skipped")
        << QString(expectedText).remove("9<-ax:5@Onda2\n") << 0 << 250 << 0 << QStringList{"9: no recibió ninguna programación"};
    QTest::newRow("a device more")
        << expectedText + "12<-t1:5@Vol\n" << 0 << 250 << 0
        << QStringList{"12: recibió una programación que el texto no le da"};
    // /initprog, two records, /commit and /endprog are five messages, so there are four gaps of
    // 100 ms, gathered in one difference.
    QTest::newRow("too fast")
        << expectedText << 7 << 100 << 0
        << QStringList{"7: demasiado rápido: 4 mensajes a menos de 250 ms del anterior; el más cercano, a 100,0 ms"};
    // Device 9 gets /initprog and its one record and nothing more, so the difference quotes the
    // state programando 1.
    QTest::newRow("unfinished")
        << expectedText << 0 << 250 << 9
        << QStringList{"9: su programación no terminó (programando 1)"};
    QTest::newRow("several at once, in device order")
        << QString("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n7<-t2:5@Pause\n12<-t1:5@Vol\n") << 0 << 250 << 0
        << QStringList{"5: falta el registro /send 2: 5->rz:9",
                       "7: el registro /receive 2 es distinto: se esperaba 7<-t2:5@Play, llegó 7<-t2:5@Pause",
                       "9: no recibió ninguna programación",
                       "12: recibió una programación que el texto no le da"};
    // clang-format on
}

void TestProgramComparison::differences()
{
    QFETCH(QString, received);
    QFETCH(int, fast);
    QFETCH(int, gap);
    QFETCH(int, unfinished);
    QFETCH(QStringList, differences);
    const VerificationResult expected = Verifier::verify(expectedText);
    // The expected text gives both the rules and the list of devices asked for; the states come
    // from the row's own text.
    const std::vector<ProgramDifference> found = ProgramComparison::compare(expected, expected.keylist,
                                                                            upload(received, fast, gap, unfinished));
    QStringList texts;
    for (const ProgramDifference &difference : found)
        texts.append(difference.text());
    // Compares whole texts in order, so both the wording and the sorting by device are fixed.
    QCOMPARE(texts, differences);
    QCOMPARE(ProgramComparison::differingDevices(found).empty(), differences.isEmpty());
}

void TestProgramComparison::onlyTheDevicesAskedForAreExpected()
{
    // An upload of 5 alone (qcfc upload --device 5) leaves 7 and 9 waiting: that is no
    // difference when only 5 was asked for.
    const VerificationResult expected = Verifier::verify(expectedText);
    const std::map<int, VirtualDeviceState> states = upload("5->t1,ax:7,9-12\n5->rz:9\n", 0, 250, 0);
    QVERIFY(ProgramComparison::compare(expected, {5}, states).empty());
    // With the whole keylist asked for, the waiting 7 and 9 count as missing. 12 waits too, but it
    // is in neither the keylist nor the result.
    const std::vector<ProgramDifference> all = ProgramComparison::compare(expected, expected.keylist, states);
    QCOMPARE(ProgramComparison::differingDevices(all), (std::set<int>{7, 9}));
    QCOMPARE(all.front().code(), QByteArray("missing-device"));
}

QTEST_GUILESS_MAIN(TestProgramComparison)
#include "tst_programcomparison.moc"
