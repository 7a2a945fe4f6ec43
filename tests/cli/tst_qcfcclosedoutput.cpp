// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc upload whose standard output fails on the way, a closed pipe or a full device: what
// the devices received is still told, on standard error and in the state file, with real
// datagrams to loopback received by the test.
#include "qcfcrun.h"
#include "udpsink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestQcfcClosedOutput : public QObject
{
    Q_OBJECT
private slots:
    void closedPipeTellsWhatWasProgrammed();
    void fullOutputTellsWhatWasProgrammed_data();
    void fullOutputTellsWhatWasProgrammed();
    void halfProgrammedDeviceIsNamed();

private:
    QTemporaryDir m_dir;
};

namespace {

// Devices 2 to 6, one record each: a second apiece one after another, and a table line that
// makes each device's transcript some 200 bytes long.
const QByteArray fiveDevices = "2->t1:3\n3->t1:4\n4->t1:5\n5->t1:6\n6->t1:2\n";
const QList<int> fiveIds = {2, 3, 4, 5, 6};

// The devices of a state file, by ID, ascending.
QStringList stateDevices(const QString &path, const QString &prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"(no state)"};
    QStringList ids;
    for (const QString &address :
         QJsonDocument::fromJson(file.readAll()).object().value("dispositivos").toObject().keys())
        ids.append(QString(address).remove(prefix));
    std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return ids;
}

// "2, 3, 4", or "ninguno".
QString listed(const QStringList &ids)
{
    return ids.isEmpty() ? QStringLiteral("ninguno") : ids.join(QStringLiteral(", "));
}

QString recap(const QString &reason, const QStringList &programmed, const QStringList &unprogrammed,
              const QString &halfway = QStringLiteral("ninguno"))
{
    return QStringLiteral("qcfc: no se pudo escribir la salida: %1\n"
                          "qcfc: dispositivos programados: %2\n"
                          "qcfc: dispositivos sin programar: %3\n"
                          "qcfc: dispositivos a medio programar: %4\n")
        .arg(reason, listed(programmed), listed(unprogrammed), halfway);
}

} // namespace

// The reader goes away after the first device: the upload ends at the next device boundary,
// and standard error and the state file say which devices were programmed, as the devices
// themselves saw it.
void TestQcfcClosedOutput::closedPipeTellsWhatWasProgrammed()
{
    UdpSink sink;
    QVERIFY(sink.listen(fiveIds));
    const QString rules = m_dir.filePath("pipe.qcf");
    const QString state = m_dir.filePath("pipe.json");
    writeFile(rules, fiveDevices);
    const Run run = shell("\"$0\" upload --network \"$1\" --state-out \"$2\" \"$3\" | head -c 300 > /dev/null;"
                          "exit ${PIPESTATUS[0]}",
                          {sink.prefix(), state, rules});
    QCOMPARE(run.status, 2);
    QStringList programmed;
    QStringList unprogrammed;
    for (int id : fiveIds) {
        const QStringList got = sink.datagramsTo(id);
        QVERIFY2(got.isEmpty() || got.size() == 4, qPrintable(got.join('\n')));
        (got.isEmpty() ? unprogrammed : programmed).append(QString::number(id));
    }
    // 300 bytes hold less than two devices' transcripts: the last device is never reached.
    QVERIFY(!programmed.isEmpty());
    QVERIFY(unprogrammed.contains("6"));
    QCOMPARE(run.err, recap(QString::fromUtf8("la tubería está rota"), programmed, unprogrammed));
    QCOMPARE(stateDevices(state, sink.prefix()), programmed);
}

void TestQcfcClosedOutput::fullOutputTellsWhatWasProgrammed_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("programmed");
    // The JSON is written at the end: every device was programmed by then.
    QTest::newRow("--json") << QStringList{"--json"} << QStringList{"2", "3", "4", "5", "6"};
    // The first line of the transcript already fails: the upload ends before it begins.
    QTest::newRow("transcript") << QStringList() << QStringList();
}

void TestQcfcClosedOutput::fullOutputTellsWhatWasProgrammed()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, programmed);
    UdpSink sink;
    QVERIFY(sink.listen(fiveIds));
    const QString rules = m_dir.filePath("full.qcf");
    const QString state = m_dir.filePath(QStringLiteral("full%1.json").arg(options.size()));
    // Device 0 has no address: it is never programmed.
    writeFile(rules, fiveDevices + "0->t1:2\n");
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(program, QStringList{"upload", "--parallel", "--network", sink.prefix(), "--state-out", state}
                               + options + QStringList{rules});
    const Run run = finished(process);
    QCOMPARE(run.status, 2);
    QStringList unprogrammed = {"0"};
    for (int id : fiveIds) {
        const bool wasProgrammed = programmed.contains(QString::number(id));
        if (!wasProgrammed)
            unprogrammed.append(QString::number(id));
        QCOMPARE(sink.datagramsTo(id).size(), wasProgrammed ? 4 : 0);
    }
    QCOMPARE(run.err, recap(QString::fromUtf8("no queda espacio en el dispositivo"), programmed, unprogrammed));
    QCOMPARE(stateDevices(state, sink.prefix()), programmed);
}

// Stopped at once while device 5 was being programmed, with the JSON bound for a full
// device: standard error names it half-programmed and says what it got, as the device saw it.
void TestQcfcClosedOutput::halfProgrammedDeviceIsNamed()
{
    UdpSink sink;
    QVERIFY(sink.listen({5, 7}));
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(program, {"upload", "--json", "--network", sink.prefix(), data("long-device.qcf")});
    QVERIFY(process.waitForStarted());
    QVERIFY(sink.waitFor(5));
    // Two signals of one kind sent at once may merge into one: the second waits for the first.
    ::kill(pid_t(process.processId()), SIGINT);
    readUntil(process, QProcess::StandardError, "Cancelando...");
    ::kill(pid_t(process.processId()), SIGINT);
    const Run run = finished(process);
    QCOMPARE(run.status, 2);
    const QStringList got = sink.datagramsTo(5);
    QVERIFY2(!got.isEmpty() && !got.last().endsWith("/endprog 0"), qPrintable(got.join('\n')));
    const QString missed = got.last().endsWith("/commit 0") ? QStringLiteral("recibió /commit pero no /endprog")
                                                            : QStringLiteral("no recibió /commit ni /endprog");
    QVERIFY(sink.datagramsTo(7).isEmpty());
    QVERIFY2(run.err.endsWith(recap(QString::fromUtf8("no queda espacio en el dispositivo"), {}, {"7"},
                                    QStringLiteral("5 (%1)").arg(missed))),
             qPrintable(run.err));
}

QTEST_APPLESS_MAIN(TestQcfcClosedOutput)
#include "tst_qcfcclosedoutput.moc"
