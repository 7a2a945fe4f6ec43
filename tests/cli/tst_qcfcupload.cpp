// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc upload: its transcript and datagrams (dry runs), its JSON, the devices chosen, side by
// side, and real datagrams refused in a network namespace of the test's own.
#include "qcfcrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Runs the qcfc upload command with different arguments and checks its exit status and what it
// prints. The plain tests call qcfc() and get a Run with status, out and err; the two that need
// control of the routes give a shell script to isolated(), which may return nothing, and then they
// skip. Slots ending in _data fill a table of rows, and Qt Test calls the slot of the same name
// once for each row. The slots share no state, so they can run alone or in another order.
class TestQcfcUpload : public QObject
{
    Q_OBJECT
private slots:
    void upload_data();
    void upload();
    void uploadJson();
    void refusedDatagramsNameTheReason();
    void noLocalNetwork();
    void chosenDevices_data();
    void chosenDevices();
    void parallelGivesTheSameTranscript();
};

void TestQcfcUpload::upload_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments");
    // Qt Test ties a row's values to the columns by position, so each row streams arguments,
    // status, out and err in that order and with those types; QFETCH then looks them up by name.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The opening shared by the rows whose rules pass verification. The rule error row spells out
    // its own text, because its output goes from the first of these lines straight to the error.
    const QString verified = "Analizando...\nVerificado... OK.\n";
    QTest::newRow("dry run of the example")
        << QStringList{"upload", "--dry-run", "--network", "192.168.1.", data("example.qcf")} << 0
        << verified + QString::fromUtf8(
               "\nSubiendo...\n\n5: 192.168.1.5\nenvía: {5: [[0, 129, 7, 7, 9, 12, 0, 0]]}\n"
               "envía: [0, 129, 7, 7, 9, 12, 0, 0]\n\n7: 192.168.1.7\n"
               "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}\nrecibe: [0, 5, 5, 10, 100]\n\n"
               "9: 192.168.1.9\nrecibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}\n"
               "recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n"
               "--- datagrams ---\n"
               "192.168.1.5 /initprog 0\n192.168.1.5 /send 0 129 7 7 9 12 0 0\n192.168.1.5 /commit 0\n"
               "192.168.1.5 /endprog 0\n192.168.1.7 /initprog 0\n192.168.1.7 /receive 0 5 5 10 100\n"
               "192.168.1.7 /commit 0\n192.168.1.7 /endprog 0\n192.168.1.9 /initprog 0\n"
               "192.168.1.9 /receive 7 5 10 255 255\n192.168.1.9 /commit 0\n192.168.1.9 /endprog 0\n")
        << "";
    // Loopback is a /8: the warning goes to standard error and opens the transcript.
    QTest::newRow("dry run with the network of --ip")
        << QStringList{"upload", "--dry-run", "--ip", "127.0.0.1", data("bom-ten-after-nine.qcf")} << 0
        << verified + QString::fromUtf8(
               "\nSubiendo...\nAviso: la red de 127.0.0.1 tiene máscara /8: se usa 127.0.0.N\n"
               "\n9: 127.0.0.9\nrecibe: {9: [[0, 10, 5, 255, 255]]}\nrecibe: [0, 10, 5, 255, 255]\n"
               "\n10: 127.0.0.10\nenvía: {10: [[0, 2, 3, 3, 0, 0, 0, 0]]}\nenvía: [0, 2, 3, 3, 0, 0, 0, 0]\n"
               "\nSubido... OK.\n--- datagrams ---\n"
               "127.0.0.9 /initprog 0\n127.0.0.9 /receive 0 10 5 255 255\n127.0.0.9 /commit 0\n127.0.0.9 /endprog 0\n"
               "127.0.0.10 /initprog 0\n127.0.0.10 /send 0 2 3 3 0 0 0 0\n127.0.0.10 /commit 0\n127.0.0.10 /endprog 0\n")
        << QString::fromUtf8("qcfc: aviso: la red de 127.0.0.1 tiene máscara /8: se usa 127.0.0.N\n");
    // Target 1 in "5->t1:1" is below the lowest allowed, 2. The run ends with status 1 before the
    // upload starts, so there is neither a "Subiendo..." line nor a datagrams heading.
    QTest::newRow("rule error sends nothing")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n")
        << "";
    QTest::newRow("device 0 is reported, never success")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("device-zero.qcf")} << 3
        << verified + QString::fromUtf8(
               "\nSubiendo...\n\n0: 127.0.0.0\nError: dirección no válida 127.0.0.0.\n"
               "\n7: 127.0.0.7\nrecibe: {7: [[0, 0, 5, 255, 255]]}\nrecibe: [0, 0, 5, 255, 255]\n"
               "\nDispositivos sin programar:\n  0 (127.0.0.0): dirección no válida; no se le envió nada\n"
               "\nSubido con errores.\n--- datagrams ---\n"
               "127.0.0.7 /initprog 0\n127.0.0.7 /receive 0 0 5 255 255\n127.0.0.7 /commit 0\n127.0.0.7 /endprog 0\n")
        << "";
    // clang-format on
}

void TestQcfcUpload::upload()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = qcfc(arguments);
    // The transcript is compared first because QCOMPARE leaves the slot at the first mismatch: a
    // failing row then shows the text that differs, not just a status number.
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err);
}

void TestQcfcUpload::uploadJson()
{
    const Run run = qcfc({"upload", "--json", "--dry-run", "--network", "127.0.0.", data("device-zero.qcf")});
    QCOMPARE(run.status, 3);
    // Comparing the raw text also pins the order of the keys and the spacing, which parsing would
    // lose. Device 7 counts 4 messages, one for each datagram listed; device 0 counts none and is
    // the one that carries a "reason".
    QCOMPARE(run.out, QString::fromUtf8(
                          "{\"ok\": false, \"outcome\": \"errors\", \"network\": \"127.0.0.\", \"devices\": ["
                          "{\"id\": 0, \"address\": \"127.0.0.0\", \"messages\": 0, \"state\": \"invalid-address\", "
                          "\"outcome\": \"invalid-address\", \"reason\": \"dirección no válida\"}, "
                          "{\"id\": 7, \"address\": \"127.0.0.7\", \"messages\": 4, \"state\": \"sent\", "
                          "\"outcome\": \"ok\"}], "
                          "\"datagrams\": [\"127.0.0.7 /initprog 0\", \"127.0.0.7 /receive 0 0 5 255 255\", "
                          "\"127.0.0.7 /commit 0\", \"127.0.0.7 /endprog 0\"]}\n"));
    QVERIFY(QJsonDocument::fromJson(run.out.toUtf8()).isObject());
    // A device whose messages all left is "sent": nothing came back from it. Scripts written
    // for the "outcome" it had before still read "ok" there, and every other outcome as it was.
    const QJsonArray devices = QJsonDocument::fromJson(run.out.toUtf8()).object().value("devices").toArray();
    // Without this check an empty array would pass the loop below with nothing compared.
    QCOMPARE(devices.size(), 2);
    for (const QJsonValue &device : devices) {
        const QString state = device.toObject().value("state").toString();
        const QString outcome = device.toObject().value("outcome").toString();
        // For device 7, "sent" must pair with "ok"; for device 0, "invalid-address" must be the
        // same in both fields.
        QCOMPARE(outcome, state == QLatin1String("sent") ? QStringLiteral("ok") : state);
    }

    // There is no --dry-run here, so this is the path of a real upload, stopped by the rule error.
    // A missing "line" would read as 0, so the 3 has to come from the program.
    const Run error = qcfc({"upload", "--json", "--network", "127.0.0.", data("crlf-range-error.qcf")});
    QCOMPARE(error.status, 1);
    QCOMPARE(QJsonDocument::fromJson(error.out.toUtf8()).object().value("line").toInt(), 3);
}

// In a namespace of its own the test sets the routes; no datagram can leave the machine.
void TestQcfcUpload::refusedDatagramsNameTheReason()
{
    // In the script "$0" is the program and "$1" the example file. The prohibit route makes the
    // kernel refuse sends to 10.98.0.x with "permission denied". If that first upload wrongly
    // succeeded, the script would stop with 99; otherwise echo prints its status and the second
    // upload runs on 10.99.0., for which no route exists.
    const std::optional<Run> run = isolated(
        "ip link set lo up && ip route add prohibit 10.98.0.0/24 && \"$0\" upload --network 10.98.0. \"$1\" && exit 99;"
        "echo \"status $?\"; \"$0\" upload --json --network 10.99.0. \"$1\"",
        {data("example.qcf")});
    // QSKIP returns from the slot, so run holds a value in everything below.
    if (!run)
        QSKIP("skipped: needs root (network namespaces)");
    // Device 5 shows a single error and device 7's header follows at once: the first refusal ends
    // a device, and the upload moves on to the next.
    QVERIFY2(run->out.contains(QString::fromUtf8("\n5: 10.98.0.5\nError: no se pudo enviar a 10.98.0.5: permiso "
                                                 "denegado.\n\n7: 10.98.0.7\n")),
             qPrintable(run->out));
    QVERIFY(run->out.contains(QString::fromUtf8("  9 (10.98.0.9): falló: permiso denegado\n\nSubido con errores.\n"
                                                "status 3\n")));
    // No route at all: the other reason, in the JSON too.
    QVERIFY2(run->out.contains(QString::fromUtf8(
                 "{\"id\": 5, \"address\": \"10.99.0.5\", \"messages\": 0, "
                 "\"state\": \"failed\", \"outcome\": \"failed\", \"reason\": \"la red no es accesible\"}")),
             qPrintable(run->out));
    // This is the status of the second upload, the script's last command; the first one's status
    // was checked in the text, as "status 3".
    QCOMPARE(run->status, 3);
}

void TestQcfcUpload::noLocalNetwork()
{
    // Neither --network nor --ip is given, so the program has to find a network itself, and this
    // namespace has only loopback up.
    const std::optional<Run> run = isolated("ip link set lo up; \"$0\" upload --dry-run \"$1\"", {data("example.qcf")});
    if (!run)
        QSKIP("skipped: needs root (network namespaces)");
    QCOMPARE(run->status, 4);
    // Unlike a rule error, this failure comes after verification, and the dry run still prints its
    // datagrams heading with nothing under it.
    QCOMPARE(run->out, QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"
                                      "--- datagrams ---\n"));
}

void TestQcfcUpload::chosenDevices_data()
{
    // clang-format off
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("error");
    QTest::newRow("one") << "7" << 0 << QStringList{"7: 127.0.0.7"} << "";
    // The list is given as 9,5 but the headers come out as 5 then 9: the order of the list does
    // not decide the order of the upload.
    QTest::newRow("two") << "9,5" << 0 << QStringList{"5: 127.0.0.5", "9: 127.0.0.9"} << "";
    QTest::newRow("a range takes the devices with rules") << "6-9" << 0 << QStringList{"7: 127.0.0.7", "9: 127.0.0.9"}
                                                         << "";
    // A device named by itself must have rules, while a range such as 6-9 passes over 8 quietly.
    // Device 5 does have rules, yet no header is expected for it: one bad item refuses the whole
    // list.
    QTest::newRow("error_device without rules") << "5,8" << 2 << QStringList{} << "el dispositivo 8 no tiene reglas";
    // A range may have gaps, but it must take in at least one device with rules.
    QTest::newRow("error_range without devices") << "10-20" << 2 << QStringList{} << "ningún dispositivo de 10-20";
    QTest::newRow("error_descending range") << "9-7" << 2 << QStringList{} << "no válida";
    QTest::newRow("error_not a number") << "5,x" << 2 << QStringList{} << "no válida";
    QTest::newRow("error_trailing comma") << "5," << 2 << QStringList{} << "no válida";
    // clang-format on
}

void TestQcfcUpload::chosenDevices()
{
    QFETCH(QString, list);
    QFETCH(int, status);
    QFETCH(QStringList, headers);
    QFETCH(QString, error);
    const Run run = qcfc({"upload", "--dry-run", "--network", "127.0.0.", "--device", list, data("example.qcf")});
    QCOMPARE(run.status, status);
    // For the refused lists this expects no header at all, so no device was started before the
    // error.
    QCOMPARE(deviceHeaders(run.out), headers);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
}

void TestQcfcUpload::parallelGivesTheSameTranscript()
{
    const QStringList upload = {"upload", "--dry-run", "--network", "127.0.0.", data("long-device.qcf")};
    const Run serial = qcfc(upload);
    const Run parallel = qcfc(upload + QStringList{"--parallel"});
    QCOMPARE(parallel.status, 0);
    // Section 0 is the text before the datagrams heading. It must match the serial run exactly, so
    // the devices' parts of the transcript may not mix even though their datagrams do.
    QCOMPARE(parallel.out.section("--- datagrams ---", 0, 0), serial.out.section("--- datagrams ---", 0, 0));
    // The datagrams interleave: device 7 starts before device 5 is done.
    QVERIFY(parallel.out.section("--- datagrams ---", 1).indexOf("127.0.0.7 /initprog")
            < parallel.out.section("--- datagrams ---", 1).indexOf("127.0.0.5 /endprog"));
}

// This main creates no application object, so the slots cannot count on a running event loop. The
// moc file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_APPLESS_MAIN(TestQcfcUpload)
#include "tst_qcfcupload.moc"
