// SPDX-License-Identifier: GPL-3.0-or-later
// The whole upload over real UDP on loopback: receivers on 127.0.92.5, .7 and .9, port 12000
// (a network of its own, so that no other test listening as devices on 127.0.0. meets it).
#include "manualclock.h"
#include "upload/udpdatagramsender.h"
#include "upload/uploadsequence.h"
#include "language/verifier.h"

#include <QUdpSocket>
#include <QtTest>

// Sends a complete upload through real sockets and checks the bytes, their order and the console
// text. Three sockets play the devices, while a manual clock stands in for the pauses between
// messages. The test alternates between waiting until everything sent has arrived and letting the
// clock move to the next step, so at most the latest datagrams are on their way at any moment. The
// receivers must be bound before the upload starts, as UDP drops what nobody listens for.
class TestUdpUpload : public QObject
{
    Q_OBJECT
private slots:
    void uploadOverLoopback();
};

void TestUdpUpload::uploadOverLoopback()
{
    // The position in this list is also the position in "receivers"; collect() uses it to name the
    // device.
    const QStringList devices = {"127.0.92.5", "127.0.92.7", "127.0.92.9"};
    // Sockets can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QUdpSocket>> receivers;
    for (const QString &device : devices) {
        receivers.push_back(std::make_unique<QUdpSocket>());
        // All devices use the same port and differ only by address. Linux answers on the whole 127
        // range without any set-up; elsewhere these addresses may have to be configured first.
        QVERIFY2(receivers.back()->bind(QHostAddress(device), UploadSequence::devicePort),
                 qPrintable(receivers.back()->errorString()));
    }
    QStringList arrivals; // "<receiver> <hex>", in arrival order
    // Empties every socket and returns the total received so far, not just the new ones. Sockets
    // are read in device order, so the list shows the true order of arrival only because the loop
    // below waits after each step.
    const auto collect = [&] {
        for (size_t i = 0; i < receivers.size(); ++i) {
            while (receivers[i]->hasPendingDatagrams()) {
                // The buffer is made to the size of the waiting datagram, as readDatagram()
                // discards whatever does not fit.
                QByteArray datagram(int(receivers[i]->pendingDatagramSize()), '\0');
                receivers[i]->readDatagram(datagram.data(), datagram.size());
                arrivals.append(devices.at(int(i)) + QLatin1Char(' ') + QString::fromLatin1(datagram.toHex()));
            }
        }
        return arrivals.size();
    };

    const VerificationResult verified = Verifier::verify(
        QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n"));
    // The transcript is appended to the verifier's own text, which gives the console as the user
    // would see it.
    QString console = verified.console;
    int sent = 0;
    ManualClock clock;
    UploadSequence sequence([] { return std::make_unique<UdpDatagramSender>(); }, clock);
    // Connected before start(), so that nothing emitted during that call is missed.
    connect(&sequence, &UploadSequence::transcript, [&console](const QString &text) { console += text; });
    connect(&sequence, &UploadSequence::progress, [&sent](int done, int) { sent = done; });
    sequence.start(verified, QStringLiteral("127.0.92."));
    // Each datagram lands before the clock lets the next one go.
    do {
        // Evaluates collect() again and again while events are processed, until the count matches
        // or the time runs out. A lost datagram therefore fails here and not in the long
        // comparison below.
        QTRY_COMPARE(collect(), sent);
    } while (clock.advanceToWake());
    QCOMPARE(sequence.outcome(), UploadSequence::Outcome::Uploaded);

    // The expected bytes are written out rather than made with OscMessage, so that an error in the
    // encoder cannot hide itself.
    const QString initprog = QStringLiteral("2f696e697470726f67000000"
                                            "2c690000"
                                            "00000000");
    const QString commit = QStringLiteral("2f636f6d6d697400"
                                          "2c690000"
                                          "00000000");
    const QString endprog = QStringLiteral("2f656e6470726f6700000000"
                                           "2c690000"
                                           "00000000");
    // 129 is 0x81; the ranges 7 and 9-12 of the text become the pairs 7, 7 and 9, 12.
    const QString send = QStringLiteral("2f73656e64000000"
                                        "2c6969696969696969000000"
                                        "00000000"
                                        "00000081"
                                        "00000007"
                                        "00000007"
                                        "00000009"
                                        "0000000c"
                                        "00000000"
                                        "00000000");
    const QString receive7 = QStringLiteral("2f7265636569766500000000"
                                            "2c69696969690000"
                                            "00000000"
                                            "00000005"
                                            "00000005"
                                            "0000000a"
                                            "00000064");
    // The text gives device 9 no range in brackets, and its last two numbers are 255 (0xff);
    // device 7 has 10 and 100 there.
    const QString receive9 = QStringLiteral("2f7265636569766500000000"
                                            "2c69696969690000"
                                            "00000007"
                                            "00000005"
                                            "0000000a"
                                            "000000ff"
                                            "000000ff");
    // Three devices with four messages each. The records go between /initprog and /commit, and a
    // device is finished with /endprog before the next one begins.
    QCOMPARE(arrivals, QStringList({
                           "127.0.92.5 " + initprog,
                           "127.0.92.5 " + send,
                           "127.0.92.5 " + commit,
                           "127.0.92.5 " + endprog,
                           "127.0.92.7 " + initprog,
                           "127.0.92.7 " + receive7,
                           "127.0.92.7 " + commit,
                           "127.0.92.7 " + endprog,
                           "127.0.92.9 " + initprog,
                           "127.0.92.9 " + receive9,
                           "127.0.92.9 " + commit,
                           "127.0.92.9 " + endprog,
                       }));
    QVERIFY(console.contains(QStringLiteral("\n5: 127.0.92.5\n")));
    QVERIFY(console.endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
}

// Unlike an appless main, this one creates a QCoreApplication, which gives the sockets and the
// waiting loop their event processing without needing a display.
QTEST_GUILESS_MAIN(TestUdpUpload)
#include "tst_udpupload.moc"
