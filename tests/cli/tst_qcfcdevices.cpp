// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc devices against qcfc upload, each a program as a user runs them: the shipped examples
// and a text of 253 devices, one after another and side by side, received whole; a wrong
// upload caught and named; the programs as rule lines; the time out; a taken port.
//
// Ports: every rehearsal runs in a network namespace of its own holding only loopback, on
// 127.0.0.; where namespaces cannot be made, on the host's loopback, each on a network
// 127.78.N. of its own (other tests bind 127.0.0.x, 127.77.x. and random 127.x.y. networks).
#include "qcfcrun.h"
#include "language/verifier.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// $1 the network; $2 the options of qcfc devices; $3 those of qcfc upload, which runs once
// the devices listen (none when empty); $4 "interrupt" ends the devices with Ctrl+C after
// the upload. Prints what the devices printed, then their status on a line of its own.
const QString rehearsal = QStringLiteral(R"(
ip link set lo up 2> /dev/null
dir=$(mktemp -d)
"$0" devices --network "$1" $2 > "$dir/out" 2> "$dir/err" & pid=$!
until grep -q escuchando "$dir/err" || ! kill -0 $pid 2> /dev/null; do sleep 0.02; done
if [ -n "$3" ]; then "$0" upload --network "$1" $3 > /dev/null 2> "$dir/upload" || cat "$dir/upload" >&2; fi
[ "$4" = interrupt ] && kill -INT $pid
wait $pid
status=$?
cat "$dir/out"; cat "$dir/err" >&2; rm -rf "$dir"
echo "status $status"
)");

bool namespacesWork()
{
    static const bool work = shell(QStringLiteral("unshare -n true")).status == 0;
    return work;
}

// One rehearsal, running; several run side by side.
class Rehearsal
{
public:
    Rehearsal(int network, const QString &devicesOptions, const QString &uploadOptions, bool interrupt = false)
    {
        const QString prefix = namespacesWork() ? QStringLiteral("127.0.0.")
                                                : QStringLiteral("127.78.%1.").arg(network);
        const QStringList arguments{
            "-c", rehearsal, program, prefix, devicesOptions, uploadOptions, interrupt ? "interrupt" : ""};
        if (namespacesWork())
            m_process.start(QStringLiteral("unshare"), QStringList{"-n", "bash"} + arguments);
        else
            m_process.start(QStringLiteral("bash"), arguments);
    }

    // What the devices printed, and their status.
    Run result()
    {
        Run run = finished(m_process);
        const int at = run.out.lastIndexOf("status ");
        run.status = at < 0 ? -1 : run.out.mid(at + 7).trimmed().toInt();
        run.out = run.out.left(at);
        return run;
    }

private:
    QProcess m_process;
};

QJsonObject json(const Run &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

QJsonArray values(const std::vector<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

template <typename Record>
QJsonArray records(const std::map<int, std::vector<Record>> &table, int device)
{
    QJsonArray array;
    const auto found = table.find(device);
    if (found == table.end())
        return array;
    for (const Record &record : found->second)
        array.append(values(std::vector<int>(record.values().begin(), record.values().end())));
    return array;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestQcfcDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDeviceHoldsExactlyItsRecords();
    void aWrongUploadIsCaughtAndNamed();
    void withoutExpectItSaysWhatEachHolds();
    void endsAtItsTimeout();
    void listensAsAListWithoutADocument();
    void aTakenPortIsSaid();
    void outputThatFailsEndsTheListening();
    void whatIsNoMessageIsSaidAndKeptApart();

private:
    QString m_devices253;
    QTemporaryDir m_dir;
};

void TestQcfcDevices::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every device 2 to 254 sends to the next and hears the one before it.
    QString text;
    for (int device = 2; device <= 254; ++device) {
        const int next = device == 254 ? 2 : device + 1;
        text += QStringLiteral("%1->t1,ax:%2\n%2<-t1:%1@Vol[10,100]\n%2<-ax:%1@Onda2\n").arg(device).arg(next);
    }
    m_devices253 = m_dir.filePath("devices253.qcf");
    writeFile(m_devices253, text.toUtf8());
}

void TestQcfcDevices::everyDeviceHoldsExactlyItsRecords()
{
    const QString examples = QStringLiteral(QUIMBELO_SOURCE_DIR "/examples/");
    struct Case
    {
        QString path;
        QString upload; // its options
        QString devices;
        std::unique_ptr<Rehearsal> running;
    };
    std::vector<Case> cases;
    const auto add = [&](const QString &path, const QString &upload, const QString &devices = QString()) {
        cases.push_back({path, upload, devices, nullptr});
    };
    // One after another takes a quarter of a second a message: the longest example (225
    // messages) and the 253 devices (1,265) are only uploaded side by side whole; a few of
    // the 253 one after another.
    for (const char *name : {"01-dos-dispositivos.qcf", "02-galeria.qcf", "04-todas-las-acciones.qcf"})
        add(examples + name, "");
    for (const char *name :
         {"01-dos-dispositivos.qcf", "02-galeria.qcf", "03-cuarenta-dispositivos.qcf", "04-todas-las-acciones.qcf"})
        add(examples + name, "--parallel");
    add(m_devices253, "--parallel");
    add(m_devices253, "--device 2-4", "--device 2-4");
    for (size_t at = 0; at < cases.size(); ++at) {
        Case &each = cases[at];
        each.running = std::make_unique<Rehearsal>(int(at + 1),
                                                   QStringLiteral("--json --expect %1 %2").arg(each.path, each.devices),
                                                   QStringLiteral("%1 %2").arg(each.upload, each.path));
    }
    for (Case &each : cases) {
        const Run run = each.running->result();
        const QString name = QFileInfo(each.path).fileName() + ' ' + each.upload;
        QVERIFY2(run.status == 0, qPrintable(name + '\n' + run.out + run.err));
        const QJsonObject result = json(run);
        QCOMPARE(result.value("matches").toBool(), true);
        QCOMPARE(result.value("ended").toString(), QString("finished"));
        const VerificationResult verified = Verifier::verify(readText(each.path));
        std::vector<int> expected = verified.keylist;
        if (!each.devices.isEmpty())
            expected = {2, 3, 4};
        const QJsonArray devices = result.value("devices").toArray();
        QCOMPARE(devices.size(), int(expected.size()));
        for (int at = 0; at < devices.size(); ++at) {
            const QJsonObject device = devices.at(at).toObject();
            const int id = device.value("id").toInt();
            QCOMPARE(id, expected[size_t(at)]);
            // Every record once and in order, nothing more, nothing apart, at the pace.
            const QJsonArray sends = records(verified.send, id);
            const QJsonArray receives = records(verified.receive, id);
            QCOMPARE(device.value("records").toObject().value("send").toArray(), sends);
            QCOMPARE(device.value("records").toObject().value("receive").toArray(), receives);
            QCOMPARE(device.value("messages").toInt(), 3 + sends.size() + receives.size());
            QCOMPARE(device.value("state").toString(), QString("programmed"));
            QCOMPARE(device.value("apart").toInt(), 0);
            QVERIFY2(device.value("problems").toArray().isEmpty(), qPrintable(name));
            QVERIFY(device.value("shortestGapMs").toDouble() >= 250.0);
        }
    }
}

void TestQcfcDevices::aWrongUploadIsCaughtAndNamed()
{
    const QString expected = m_dir.filePath("expected.qcf");
    const QString wrong = m_dir.filePath("wrong.qcf");
    writeFile(expected, "5->t1:7,9\n7<-t1:5@Vol[10,100]\n7<-t2:5@Play\n9<-t1:5@Delay1[3]\n");
    // One record changed, device 9 left out.
    writeFile(wrong, "5->t1:7,9\n7<-t1:5@Vol[10,101]\n7<-t2:5@Play\n");
    Rehearsal asText(20, "--expect " + expected, wrong, true);
    Rehearsal asJson(21, "--json --expect " + expected, wrong, true);

    const Run text = asText.result();
    QCOMPARE(text.status, 130);
    QVERIFY2(text.out.endsWith(QString::fromUtf8(
                 "# 9: esperando; 0 mensajes\n\n"
                 "7: el registro /receive 1 es distinto: se esperaba 7<-t1:5@Vol[10,100], llegó 7<-t1:5@Vol[10,101]\n"
                 "9: no recibió ninguna programación\n"
                 "2 dispositivos difieren del texto.\n")),
             qPrintable(text.out));
    QVERIFY(text.out.startsWith("5: /initprog 0\n5: /send 0 1 7 7 9 9 0 0 (+"));

    const QJsonObject result = json(asJson.result());
    QCOMPARE(result.value("matches").toBool(), false);
    QCOMPARE(result.value("ended").toString(), QString("interrupted"));
    const QJsonArray differences = result.value("differences").toArray();
    QCOMPARE(differences.size(), 2);
    QCOMPARE(differences.at(0).toObject().value("code").toString(), QString("record-different"));
    QCOMPARE(differences.at(0).toObject().value("device").toInt(), 7);
    QCOMPARE(differences.at(0).toObject().value("index").toInt(), 1);
    QCOMPARE(differences.at(1).toObject().value("code").toString(), QString("missing-device"));
    QCOMPARE(differences.at(1).toObject().value("device").toInt(), 9);
}

void TestQcfcDevices::withoutExpectItSaysWhatEachHolds()
{
    const QString path = m_dir.filePath("two-names.qcf");
    writeFile(path, "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Delay1[3]\n9<-ax:5@Reproducir\n");
    Rehearsal listening(30, path, path, true);
    const Run run = listening.result();
    QCOMPARE(run.status, 130);
    const QString programs = QString::fromUtf8("# 5: programado; 4 mensajes; intervalo mínimo 25");
    // Said once, when every device had finished; nothing came after to say it again.
    QCOMPARE(run.out.count(programs), 1);
    QVERIFY2(run.out.contains("5->t1,ax:7,9-12\n\n# 7: programado;"), qPrintable(run.out));
    QVERIFY(run.out.contains("7<-t1:5@Vol[10,100]\n\n# 9: programado;"));
    QVERIFY(run.out.contains("9<-ax:5@Wave2/Delay1 (13)[3]\n9<-ax:5@Play\n"));
    QVERIFY(!run.out.contains("difieren"));
    QVERIFY2(run.err.contains("escuchando como los dispositivos 5, 7, 9 en "), qPrintable(run.err));
}

void TestQcfcDevices::endsAtItsTimeout()
{
    const QString path = m_dir.filePath("timeout.qcf");
    writeFile(path, "5->t1:7\n7<-t1:5@Vol\n300->t1:7\n");
    Rehearsal waiting(40, "--json --timeout 0,3 --expect " + path, "");
    const Run run = waiting.result();
    QCOMPARE(run.status, 1);
    const QJsonObject result = json(run);
    QCOMPARE(result.value("ended").toString(), QString("timeout"));
    QCOMPARE(result.value("devices").toArray().size(), 2);
    QStringList missing;
    for (const QJsonValue &difference : result.value("differences").toArray())
        missing.append(difference.toObject().value("text").toString());
    QCOMPARE(missing, (QStringList{QString::fromUtf8("5: no recibió ninguna programación"),
                                   QString::fromUtf8("7: no recibió ninguna programación"),
                                   QString::fromUtf8("300: no recibió ninguna programación")}));
    // 300 names no host: it cannot be listened as, and is said so.
    QVERIFY2(run.err.contains(QString::fromUtf8("qcfc: aviso: no se escucha como 300: dirección no válida")),
             qPrintable(run.err));
}

void TestQcfcDevices::listensAsAListWithoutADocument()
{
    // No document: the devices are the list's, and nothing is expected of them.
    Rehearsal waiting(41, "--json --timeout 0.2 --device 5,7-9", "");
    const Run run = waiting.result();
    QCOMPARE(run.status, 0);
    const QJsonObject result = json(run);
    QCOMPARE(result.value("ended").toString(), QString("timeout"));
    QVERIFY(!result.contains("matches"));
    QStringList states;
    for (const QJsonValue &device : result.value("devices").toArray())
        states.append(QStringLiteral("%1 %2")
                          .arg(device.toObject().value("id").toInt())
                          .arg(device.toObject().value("stateText").toString()));
    QCOMPARE(states, (QStringList{"5 esperando", "7 esperando", "8 esperando", "9 esperando"}));
    QVERIFY2(run.err.contains("escuchando como los dispositivos 5, 7-9 en "), qPrintable(run.err));
}

void TestQcfcDevices::aTakenPortIsSaid()
{
    const QString path = m_dir.filePath("taken.qcf");
    writeFile(path, "5->t1:7\n7<-t1:5@Vol\n");
    // The first devices hold the ports; the second are refused, listening nowhere.
    const QString script = QStringLiteral(R"(
ip link set lo up 2> /dev/null
dir=$(mktemp -d)
"$0" devices --network "$1" "$2" > /dev/null 2> "$dir/err" & pid=$!
until grep -q escuchando "$dir/err" || ! kill -0 $pid 2> /dev/null; do sleep 0.02; done
"$0" devices --network "$1" "$2"
echo "status $?"
kill -INT $pid; wait $pid; rm -rf "$dir"
)");
    const bool isolate = namespacesWork();
    const QString prefix = isolate ? QStringLiteral("127.0.0.") : QStringLiteral("127.78.50.");
    const Run run = isolate ? *isolated(script, {prefix, path}) : shell(script, {prefix, path});
    QVERIFY2(run.out.endsWith("status 3\n"), qPrintable(run.out + run.err));
    QCOMPARE(run.err, QString::fromUtf8("qcfc: no se puede escuchar en %1:12000: la dirección ya está en uso\n")
                          .arg(prefix + "5"));
}

void TestQcfcDevices::outputThatFailsEndsTheListening()
{
    const QString path = m_dir.filePath("full.qcf");
    writeFile(path, "5->t1:7\n7<-t1:5@Vol\n");
    // Without --expect the devices would listen until Ctrl+C; their first line fails, and
    // they end there (`timeout` would end them with 124).
    const QString script = QStringLiteral(R"(
ip link set lo up 2> /dev/null
dir=$(mktemp -d)
timeout 20 "$0" devices --network "$1" "$2" > /dev/full 2> "$dir/err" & pid=$!
until grep -q escuchando "$dir/err" || ! kill -0 $pid 2> /dev/null; do sleep 0.02; done
"$0" upload --network "$1" "$2" > /dev/null
wait $pid
echo "status $?"
cat "$dir/err" >&2; rm -rf "$dir"
)");
    const bool isolate = namespacesWork();
    const QString prefix = isolate ? QStringLiteral("127.0.0.") : QStringLiteral("127.78.51.");
    const Run run = isolate ? *isolated(script, {prefix, path}) : shell(script, {prefix, path});
    QVERIFY2(run.out.endsWith("status 2\n"), qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains(QString::fromUtf8("no queda espacio en el dispositivo")), qPrintable(run.err));
}

void TestQcfcDevices::whatIsNoMessageIsSaidAndKeptApart()
{
    const QString path = m_dir.filePath("apart.qcf");
    writeFile(path, "5->t1:7\n7<-t1:5@Vol\n");
    const QString script = QStringLiteral(R"(
ip link set lo up 2> /dev/null
dir=$(mktemp -d)
"$0" devices --network "$1" "$2" > "$dir/out" 2> "$dir/err" & pid=$!
until grep -q escuchando "$dir/err" || ! kill -0 $pid 2> /dev/null; do sleep 0.02; done
printf 'junk' > "/dev/udp/${1}5/12000"
until grep -q bytes "$dir/out"; do sleep 0.02; done
kill -INT $pid; wait $pid
echo "status $?"
cat "$dir/out"; rm -rf "$dir"
)");
    const bool isolate = namespacesWork();
    const QString prefix = isolate ? QStringLiteral("127.0.0.") : QStringLiteral("127.78.52.");
    const Run run = isolate ? *isolated(script, {prefix, path}) : shell(script, {prefix, path});
    QCOMPARE(run.out, QString::fromUtf8("status 130\n"
                                        "5: 4 bytes que no son un mensaje\n"
                                        "5:   no es un mensaje OSC: no empieza por una dirección «/…»\n"
                                        "\n"
                                        "# 5: esperando; 1 mensaje; 1 aparte; 1 problema\n"
                                        "\n"
                                        "# 7: esperando; 0 mensajes\n"
                                        "\n"));
}

QTEST_GUILESS_MAIN(TestQcfcDevices)
#include "tst_qcfcdevices.moc"
