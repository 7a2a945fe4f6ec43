// SPDX-License-Identifier: GPL-3.0-or-later
// Cancelling and stopping an upload sequence, at every moment of a hand-moved clock: a
// cancel takes effect at a device boundary, an abort after the message sent, one after
// another and side by side; and a stop after a cancel, as the window's "Detener ya" and
// qcfc's second interrupt ask for it.
#include "loggedupload.h"

#include <QtTest>

class TestUploadCancel : public QObject
{
    Q_OBJECT
private slots:
    void cancelTakesEffectAtTheDeviceBoundary_data();
    void cancelTakesEffectAtTheDeviceBoundary();
    void cancelDuringTheLastDevice_data();
    void cancelDuringTheLastDevice();
    void abortStopsAfterTheMessageSent();
    void stopAfterCancelDuringALongDevice_data();
    void stopAfterCancelDuringALongDevice();
    void sideBySideCancelLeavesNoDeviceHalfProgrammed();
};

void TestUploadCancel::cancelTakesEffectAtTheDeviceBoundary_data()
{
    // clang-format off
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<qint64>("into");
    QTest::newRow("at once") << 1 << qint64(0);
    QTest::newRow("during the /initprog pause") << 1 << 100 * ms;
    QTest::newRow("during the /send pause") << 2 << 200 * ms;
    QTest::newRow("during the /commit pause") << 3 << 1 * ms;
    QTest::newRow("during the /endprog pause") << 4 << 249 * ms;
    // clang-format on
}

// Whenever the cancel comes, the device in progress gets everything and no other device
// gets anything.
void TestUploadCancel::cancelTakesEffectAtTheDeviceBoundary()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    LoggedUpload upload;
    upload.start(example);
    upload.runUntilDatagrams(sentBefore);
    upload.clock.advance(into);
    upload.sequence->cancel();
    QVERIFY(upload.sequence->isCancelling());
    upload.clock.runToEnd();
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.5 /initprog 0", "192.168.1.5 /send 0 129 7 7 9 12 0 0",
                                                  "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0"}));
    QVERIFY(upload.console.endsWith(
        QString::fromUtf8("envía: [0, 129, 7, 7, 9, 12, 0, 0]\n\nDispositivos sin programar:\n"
                          "  7 (192.168.1.7): no alcanzado: subida cancelada\n"
                          "  9 (192.168.1.9): no alcanzado: subida cancelada\n\nSubida cancelada.\n")));
}

void TestUploadCancel::cancelDuringTheLastDevice_data()
{
    // clang-format off
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<qint64>("into");
    QTest::addColumn<bool>("abort");
    QTest::newRow("during its /initprog pause") << 9 << 100 * ms << false;
    QTest::newRow("during its last pause") << 12 << 100 * ms << false;
    QTest::newRow("stopped during its last pause") << 12 << 100 * ms << true;
    // clang-format on
}

// Nothing is left to leave out, so every device is programmed; the upload still ends as
// cancelled, and says that all of them were programmed.
void TestUploadCancel::cancelDuringTheLastDevice()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    QFETCH(bool, abort);
    LoggedUpload upload;
    upload.start(example);
    upload.runUntilDatagrams(sentBefore);
    upload.clock.advance(into);
    if (abort)
        upload.sequence->abort();
    else
        upload.sequence->cancel();
    upload.clock.runToEnd();
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.log.datagrams().size(), 12);
    for (const DeviceReport &report : upload.sequence->reports())
        QCOMPARE(report.state, DeviceState::Programmed);
    QVERIFY2(upload.console.endsWith(QString::fromUtf8(
                 "recibe: [7, 5, 10, 255, 255]\n\nSubida cancelada; todos los dispositivos quedaron programados.\n")),
             qPrintable(upload.console));
}

void TestUploadCancel::abortStopsAfterTheMessageSent()
{
    LoggedUpload upload;
    upload.start(example);
    upload.runUntilDatagrams(2);
    upload.sequence->abort();
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.log.datagrams().size(), 2);
    QVERIFY(!upload.clock.pending());
    QVERIFY(upload.console.endsWith(
        QString::fromUtf8("envía: [0, 129, 7, 7, 9, 12, 0, 0]\n"
                          "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n\n"
                          "Dispositivos sin programar:\n"
                          "  5 (192.168.1.5): falló: subida interrumpida; quedó a medio programar\n"
                          "  7 (192.168.1.7): no alcanzado: subida interrumpida\n"
                          "  9 (192.168.1.9): no alcanzado: subida interrumpida\n\nSubida cancelada.\n")));
}

namespace {

// n send records of device `sender` to device 7, each "/send 0 1 7 7 0 0 0 0".
QString longDevice(int sender, int records)
{
    return QStringLiteral("%1->t1:7\n").arg(sender).repeated(records);
}

} // namespace

void TestUploadCancel::stopAfterCancelDuringALongDevice_data()
{
    // clang-format off
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("cancelAfter"); // datagrams out at the cancel, and at the stop
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<qint64>("into");     // how far into the pause after that datagram
    QTest::addColumn<QStringList>("halfway");
    QTest::addColumn<QString>("summary");
    const QString serial = longDevice(5, 2000) + "7<-t1:5@Vol\n";
    const QString serialSummary = QString::fromUtf8(
        "  5 (192.168.1.5): falló: subida interrumpida; quedó a medio programar\n"
        "  7 (192.168.1.7): no alcanzado: subida cancelada\n");
    QTest::newRow("one after another, in a pause") << false << serial << 10 << 600 << pause / 2
                                                   << QStringList{"5"} << serialSummary;
    QTest::newRow("one after another, at once") << false << serial << 10 << 10 << qint64(0)
                                                << QStringList{"5"} << serialSummary;
    QTest::newRow("one after another, after /initprog") << false << serial << 1 << 1 << pause - 1
                                                        << QStringList{"5"} << serialSummary;
    QTest::newRow("side by side") << true << longDevice(5, 2000) + longDevice(6, 2000) + "7<-t1:5@Vol\n"
                                  << 100 << 1201 << pause / 3
                                  << QStringList{"5", "6"}
                                  << QString::fromUtf8(
                                         "  5 (192.168.1.5): falló: subida interrumpida; quedó a medio programar\n"
                                         "  6 (192.168.1.6): falló: subida interrumpida; quedó a medio programar\n");
    // clang-format on
}

// A cancel lets the devices in progress go on; the stop that follows leaves each of them as
// its last datagram left it, says so, and sends nothing more however long the clock runs.
void TestUploadCancel::stopAfterCancelDuringALongDevice()
{
    QFETCH(bool, parallel);
    QFETCH(QString, rules);
    QFETCH(int, cancelAfter);
    QFETCH(int, stopAfter);
    QFETCH(qint64, into);
    QFETCH(QStringList, halfway);
    QFETCH(QString, summary);
    LoggedUpload upload;
    upload.start(rules, QStringLiteral("192.168.1."), parallel ? sideBySide() : UploadSequence::Options());
    upload.runUntilDatagrams(cancelAfter);
    upload.sequence->cancel();
    upload.runUntilDatagrams(stopAfter);
    upload.clock.advance(into);
    const QStringList sent = upload.log.datagrams();
    upload.sequence->abort();
    QVERIFY(upload.finished);
    QVERIFY(!upload.clock.pending());
    upload.clock.advance(600000 * ms);
    QCOMPARE(upload.log.datagrams(), sent);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    for (const DeviceReport &report : upload.sequence->reports()) {
        const QString address = QStringLiteral("192.168.1.%1").arg(report.id);
        const QStringList to = datagramsTo(upload.log, address);
        QCOMPARE(report.messagesSent, to.size());
        if (!halfway.contains(QString::number(report.id)))
            continue;
        QCOMPARE(report.state, DeviceState::Failed);
        QVERIFY(report.incomplete);
        QVERIFY(to.size() < 2003);
        QStringList expected = {address + " /initprog 0"};
        while (expected.size() < to.size())
            expected << address + " /send 0 1 7 7 0 0 0 0";
        QCOMPARE(to, expected);
        QVERIFY(upload.console.contains(
            QString::fromUtf8("Aviso: el dispositivo %1 quedó a medio programar: no recibió /commit ni /endprog.\n")
                .arg(report.id)));
    }
    QVERIFY2(upload.console.endsWith(QString::fromUtf8("\nDispositivos sin programar:\n") + summary
                                     + QStringLiteral("\nSubida cancelada.\n")),
             qPrintable(upload.console.right(400)));
}

void TestUploadCancel::sideBySideCancelLeavesNoDeviceHalfProgrammed()
{
    LoggedUpload upload;
    upload.start(example, QStringLiteral("192.168.1."), sideBySide());
    // Devices 5 and 7 have started, device 9 has not.
    upload.runUntilDatagrams(2);
    QVERIFY(upload.clock.now() - upload.log.times.first().second < pause);
    upload.sequence->cancel();
    upload.clock.runToEnd();
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5").size(), 4);
    QCOMPARE(datagramsTo(upload.log, "192.168.1.7").size(), 4);
    QVERIFY(datagramsTo(upload.log, "192.168.1.9").isEmpty());
    QVERIFY(upload.console.endsWith(
        QStringLiteral("  9 (192.168.1.9): no alcanzado: subida cancelada\n\nSubida cancelada.\n")));
}

QTEST_APPLESS_MAIN(TestUploadCancel)
#include "tst_uploadcancel.moc"
