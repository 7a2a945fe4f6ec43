// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc upload interrupted by a signal, with real datagrams to loopback and the real pacing:
// the device being programmed is finished, a second signal stops at once.
#include "qcfcrun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Uploads rules to 127.0.1.x with the real pacing and sends SIGTERM as soon as device 5's
// transcript begins; the whole standard output once the program has ended.
QByteArray terminatedDuringDevice5(QProcess &process, const QString &rules)
{
    process.start(program, {"upload", "--network", "127.0.1.", rules});
    if (!process.waitForStarted())
        return {};
    QByteArray out = readUntil(process, QProcess::StandardOutput, "5: 127.0.1.5\n");
    process.terminate();
    process.waitForFinished(20000);
    return out + process.readAllStandardOutput();
}

} // namespace

class TestQcfcInterrupt : public QObject
{
    Q_OBJECT
private slots:
    void interruptFinishesTheDevice();
    void secondInterruptStopsAtOnce();
    void cancelDuringTheLastDevice();

private:
    QTemporaryDir m_dir;
};

// Real datagrams to loopback, with the real pacing. Device 5 takes 3.75 s, so the signal,
// sent as soon as its transcript begins, always lands while it is being programmed, whatever
// its message or pause; the sequence tests cover every moment with a hand-moved clock.
void TestQcfcInterrupt::interruptFinishesTheDevice()
{
    QProcess process;
    const QByteArray out = terminatedDuringDevice5(process, data("long-device.qcf"));
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(out.endsWith(QString::fromUtf8("envía: [8, 0, 7, 7, 0, 0, 0, 0]\n\nDispositivos sin programar:\n"
                                            "  7 (127.0.1.7): no alcanzado: subida cancelada\n\nSubida cancelada.\n")
                              .toUtf8()),
             out.constData());
    QVERIFY(!out.contains("7: 127.0.1.7"));
    QVERIFY(process.readAllStandardError().contains("Cancelando..."));
}

void TestQcfcInterrupt::secondInterruptStopsAtOnce()
{
    QProcess process;
    process.start(program, {"upload", "--network", "127.0.1.", data("long-device.qcf")});
    QVERIFY(process.waitForStarted());
    QByteArray out = readUntil(process, QProcess::StandardOutput, "5: 127.0.1.5\n");
    // Two signals of one kind sent at once may merge into one: the second waits for the first.
    ::kill(pid_t(process.processId()), SIGINT);
    readUntil(process, QProcess::StandardError, "Cancelando...");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(20000));
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(out.contains(QString::fromUtf8("Aviso: el dispositivo 5 quedó a medio programar").toUtf8()),
             out.constData());
    QVERIFY(out.contains("  5 (127.0.1.5): ") && out.endsWith("\nSubida cancelada.\n"));
    QVERIFY(!out.contains("envía: [8, 0, 7, 7"));
}

// Device 5 is the only one, so the signal lands while the last device is being programmed:
// it is programmed to its end, and the upload still counts as interrupted.
void TestQcfcInterrupt::cancelDuringTheLastDevice()
{
    const QString rules = m_dir.filePath("uno.qcf");
    writeFile(rules, QByteArray("5->t1:7\n").repeated(10));
    QProcess process;
    const QByteArray out = terminatedDuringDevice5(process, rules);
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(out.endsWith(QString::fromUtf8("envía: [0, 1, 7, 7, 0, 0, 0, 0]\n\nSubida cancelada; todos los "
                                            "dispositivos quedaron programados.\n")
                              .toUtf8()),
             out.constData());
}

QTEST_APPLESS_MAIN(TestQcfcInterrupt)
#include "tst_qcfcinterrupt.moc"
