// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc interrupted by a signal: from its first instruction, during the first verification,
// and during an upload with real datagrams to loopback and the real pacing, where the device
// being programmed is finished and a second signal stops at once.
#include "qcfcrun.h"
#include "udpsink.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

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

// True once the process holds path open; false when it ended first.
bool waitUntilOpen(QProcess &process, const QString &path)
{
    const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    do {
        // A few descriptors are open: the standard three, the interrupt pipe, the document.
        for (int fd = 0; fd < 32; ++fd) {
            char link[4096];
            const QByteArray name = QStringLiteral("/proc/%1/fd/%2").arg(process.processId()).arg(fd).toLatin1();
            const ssize_t length = ::readlink(name.constData(), link, sizeof link);
            if (length > 0 && QByteArray(link, int(length)) == target)
                return true;
        }
    } while (!process.waitForFinished(1));
    return false;
}

const QByteArray cancelledBeforeSending =
    "{\"ok\": false, \"outcome\": \"cancelled\", \"network\": null, \"devices\": [], \"datagrams\": []}\n";

} // namespace

class TestQcfcInterrupt : public QObject
{
    Q_OBJECT
private slots:
    void signalBeforeTheFirstInstruction_data();
    void signalBeforeTheFirstInstruction();
    void signalDuringTheFirstVerification();
    void interruptFinishesTheDevice();
    void secondInterruptStopsAtOnce();
    void cancelDuringTheLastDevice();
    void stoppedDeviceToldAsItWasReached_data();
    void stoppedDeviceToldAsItWasReached();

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

void TestQcfcInterrupt::stoppedDeviceToldAsItWasReached_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("after"); // the message device 5 has received when Ctrl+C comes
    QTest::newRow("after /initprog") << false << "/initprog";
    QTest::newRow("after /commit") << false << "/commit";
    QTest::newRow("after /initprog, --json") << true << "/initprog";
    QTest::newRow("after /commit, --json") << true << "/commit";
}

// Ctrl+C twice during device 5, with receivers on loopback. Where the stop lands is the
// real clock's to say (the aim is within the pause after the message named), so what device
// 5 received is read from its receiver, and the transcript's warning and the JSON must say
// exactly that.
void TestQcfcInterrupt::stoppedDeviceToldAsItWasReached()
{
    QFETCH(bool, json);
    QFETCH(QString, after);
    UdpSink sink;
    QVERIFY(sink.listen({5, 7}));
    QProcess process;
    process.start(program, QStringList{"upload", "--network", sink.prefix()}
                               + (json ? QStringList{"--json"} : QStringList()) + QStringList{data("long-device.qcf")});
    QVERIFY(process.waitForStarted());
    QVERIFY(sink.waitFor(5, after));
    ::kill(pid_t(process.processId()), SIGINT);
    readUntil(process, QProcess::StandardError, "Cancelando...");
    ::kill(pid_t(process.processId()), SIGINT);
    const Run run = finished(process);
    QCOMPARE(run.status, 130);

    const QStringList got = sink.datagramsTo(5);
    QVERIFY(sink.datagramsTo(7).isEmpty());
    const QString prefix = QStringLiteral("{\"id\": 5, \"address\": \"%1\", \"messages\": %2, \"state\": ")
                               .arg(sink.address(5))
                               .arg(got.size());
    if (got.last().endsWith(" /endprog 0")) {
        // Too late after all: device 5 got everything.
        QVERIFY2(!run.out.contains(QString::fromUtf8("medio programar")), qPrintable(run.out));
        QVERIFY(!json || run.out.contains(prefix + QStringLiteral("\"sent\", \"outcome\": \"ok\"}")));
        return;
    }
    const bool committed = got.last().endsWith(" /commit 0");
    if (json) {
        QVERIFY2(run.out.contains(prefix
                                  + QStringLiteral("\"failed\", \"outcome\": \"failed\", \"reason\": \"subida "
                                                   "interrumpida\", \"incomplete\": "
                                                   "true, \"commit\": %1, \"endprog\": false}")
                                        .arg(QLatin1String(committed ? "true" : "false"))),
                 qPrintable(run.out));
    } else {
        QVERIFY2(run.out.contains(QString::fromUtf8("\nAviso: el dispositivo 5 quedó a medio programar: %1.\n")
                                      .arg(QString::fromUtf8(committed ? "recibió /commit pero no /endprog"
                                                                       : "no recibió /commit ni /endprog"))),
                 qPrintable(run.out));
    }
}

void TestQcfcInterrupt::signalBeforeTheFirstInstruction_data()
{
    // clang-format off
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err");
    const QString interrupted = QStringLiteral("qcfc: interrumpido\n");
    const QString nothingSent = QString::fromUtf8("qcfc: interrumpido; no se envió nada\n");
    const QStringList upload = {"upload", "--dry-run", "--network", "127.0.1."};
    for (const int signal : {SIGINT, SIGTERM}) {
        const char *name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        QTest::addRow("%s, upload --json", name) << signal << upload + QStringList{"--json"} << cancelledBeforeSending << nothingSent;
        QTest::addRow("%s, upload", name) << signal << upload << QByteArray() << nothingSent;
        QTest::addRow("%s, check", name) << signal << QStringList{"check", "--json"} << QByteArray() << interrupted;
        // Held across the exec into the map's own program, and nothing written.
        QTest::addRow("%s, map", name) << signal << QStringList{"map", "-o", "MAP"} << QByteArray() << interrupted;
    }
    // clang-format on
}

// No moment is earlier than this, and the default action (143 for SIGTERM, no JSON) would
// end the process there if the handlers came any later than the first thing main does.
void TestQcfcInterrupt::signalBeforeTheFirstInstruction()
{
    QFETCH(int, signal);
    QFETCH(QStringList, command);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    const QString map = m_dir.filePath("mapa.svg");
    command.replaceInStrings(QRegularExpression("^MAP$"), map);
    QProcess process;
    process.start(QStringLiteral(PENDING_SIGNAL),
                  QStringList{QString::number(signal), program} + command + QStringList{data("example.qcf")});
    QCOMPARE(process.waitForFinished(20000), true);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(process.readAllStandardOutput(), out);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
    QVERIFY(!QFileInfo::exists(map));
}

// A document of 32 MiB takes the best part of a second to verify, and the signal is sent
// once qcfc holds it open: it lands while the document is read, the moment a signal used to
// end qcfc with the default action. The network was chosen; nothing was sent.
void TestQcfcInterrupt::signalDuringTheFirstVerification()
{
    const QString rules = m_dir.filePath("largo.qcf");
    writeFile(rules, QByteArray(32 << 20, '\n') + "5->t1:7\n");
    QProcess process;
    process.start(program, {"upload", "--json", "--dry-run", "--network", "127.0.1.", rules});
    QVERIFY(process.waitForStarted());
    QVERIFY2(waitUntilOpen(process, rules), "qcfc ended before it was seen reading the document");
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(process.readAllStandardOutput(), QByteArray(cancelledBeforeSending).replace("null", "\"127.0.1.\""));
}

QTEST_APPLESS_MAIN(TestQcfcInterrupt)
#include "tst_qcfcinterrupt.moc"
