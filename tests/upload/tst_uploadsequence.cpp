// SPDX-License-Identifier: GPL-3.0-or-later
// The upload sequence with a hand-moved clock and a logging sender: transcript, message order,
// pacing, failures, the devices chosen, side by side, the device states as they change.
#include "loggedupload.h"

#include <QtTest>

// Drives whole uploads through a LoggedUpload and compares what they leave behind: the console
// text, the datagrams with their times, the progress pairs, the device reports and the list of
// state changes. Qt Test calls the private slots as separate tests, and runs one that has a _data
// twin once per row. A test that wants a refusal sets log.refuse before the upload starts; it then
// calls run() to go straight through, or start() to move the clock itself. The uploads are local
// to their tests, so no test depends on another. Much of the arithmetic rests on one count: a
// device gets /initprog, one message per record, /commit and /endprog, so one record makes four
// messages.
class TestUploadSequence : public QObject
{
    Q_OBJECT
private slots:
    void exampleTranscript();
    void pacedByTheClockOnly();
    void commentsOnlySendsNothing();
    void twoSendsAndOneReceive();
    void ascendingNumericOrder();
    void invalidAddressesAreSkipped_data();
    void invalidAddressesAreSkipped();
    void refusedDatagramLeavesTheDeviceIncomplete();
    void nextDeviceWaitsAPauseAfterAFailure();
    void noNetwork();
    void sideBySideKeepsEachDevicesOrderAndPause();
    void onlyTheChosenDevices();
    void deviceStatesAsTheyChange_data();
    void deviceStatesAsTheyChange();
};

void TestUploadSequence::exampleTranscript()
{
    LoggedUpload upload;
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Uploaded);
    // The "recibe: {...}" line prints the table of both receiving devices under 7 and again under
    // 9; only the line below it is the device's own record. The empty strings are the blank lines
    // between blocks.
    const QStringList lines = {
        "Analizando...",
        "Verificado... OK.",
        "",
        "Subiendo...",
        "",
        "5: 192.168.1.5",
        QString::fromUtf8("envía: {5: [[0, 129, 7, 7, 9, 12, 0, 0]]}"),
        QString::fromUtf8("envía: [0, 129, 7, 7, 9, 12, 0, 0]"),
        "",
        "7: 192.168.1.7",
        "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}",
        "recibe: [0, 5, 5, 10, 100]",
        "",
        "9: 192.168.1.9",
        "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}",
        "recibe: [7, 5, 10, 255, 255]",
        "",
        "Subido... OK.",
    };
    // The whole transcript is compared, final newline included, so a changed space or an extra
    // line fails here.
    QCOMPARE(upload.console, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The console names only the records; /initprog, /commit and /endprog show up in the sender's
    // log alone, so the two need separate checks.
    QCOMPARE(upload.log.datagrams(), QStringList({
                                         "192.168.1.5 /initprog 0",
                                         "192.168.1.5 /send 0 129 7 7 9 12 0 0",
                                         "192.168.1.5 /commit 0",
                                         "192.168.1.5 /endprog 0",
                                         "192.168.1.7 /initprog 0",
                                         "192.168.1.7 /receive 0 5 5 10 100",
                                         "192.168.1.7 /commit 0",
                                         "192.168.1.7 /endprog 0",
                                         "192.168.1.9 /initprog 0",
                                         "192.168.1.9 /receive 7 5 10 255 255",
                                         "192.168.1.9 /commit 0",
                                         "192.168.1.9 /endprog 0",
                                     }));
    // The total is known before anything is sent: three devices with one record each, 3 * 4 = 12.
    // The count then has to reach that total exactly.
    QCOMPARE(upload.progress.first(), qMakePair(0, 12));
    QCOMPARE(upload.progress.last(), qMakePair(12, 12));
}

void TestUploadSequence::pacedByTheClockOnly()
{
    LoggedUpload upload;
    upload.start(example);
    // The first message leaves at once; nothing more until a whole pause has passed.
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.5 /initprog 0"}));
    // One tick short of the pause must send nothing and the tick after it must send the second
    // message, which pins the pause from both sides.
    upload.clock.advance(pause - 1);
    QCOMPARE(upload.log.datagrams().size(), 1);
    upload.clock.advance(1);
    QCOMPARE(upload.log.datagrams().size(), 2);
    upload.clock.runToEnd();

    // Every message a pause after the previous one, and the last pause waited out too.
    const auto &times = upload.log.times;
    QCOMPARE(times.size(), 12);
    for (int i = 1; i < times.size(); ++i)
        QCOMPARE(times.at(i).second - times.at(i - 1).second, pause);
    // Twelve messages have eleven gaps between them; the twelfth pause is the one after the last
    // /endprog, and the upload ends only once it has passed.
    QCOMPARE(upload.clock.now() - times.first().second, 12 * pause);
    QVERIFY(upload.finished);
    // One sender per device, opened before its first message and closed after its last.
    QCOMPARE(upload.log.lines.mid(0, 6),
             QStringList({"open 192.168.1.5:12000", "192.168.1.5 /initprog 0", "192.168.1.5 /send 0 129 7 7 9 12 0 0",
                          "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0", "close"}));
}

void TestUploadSequence::commentsOnlySendsNothing()
{
    LoggedUpload upload;
    upload.start(QStringLiteral("# solo un comentario\n"));
    // The clock has not been moved: with no device there is no pause to wait for, so the upload is
    // over when start() returns.
    QVERIFY(upload.finished);
    QCOMPARE(upload.console, QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\n\nSubido... OK.\n"));
    // The log also records the opening of a sender, so an empty one shows that none was opened,
    // not just that nothing was sent.
    QVERIFY(upload.log.lines.isEmpty());
}

void TestUploadSequence::twoSendsAndOneReceive()
{
    LoggedUpload upload;
    upload.run(QStringLiteral("5->t1:7\n5->ax:8\n5<-t1:7@Play\n"));
    // Six messages: three records between /initprog and the two closing ones. Sends go before
    // receives. The lone target 7 travels as the pair "7 7", and a receive rule without a range
    // ends in "255 255".
    QCOMPARE(upload.log.datagrams(), QStringList({
                                         "192.168.1.5 /initprog 0",
                                         "192.168.1.5 /send 0 1 7 7 0 0 0 0",
                                         "192.168.1.5 /send 0 128 8 8 0 0 0 0",
                                         "192.168.1.5 /receive 0 7 0 255 255",
                                         "192.168.1.5 /commit 0",
                                         "192.168.1.5 /endprog 0",
                                     }));
    // The two sends share one heading that lists both records, then get a line each; the receive
    // has a heading of its own.
    QVERIFY(upload.console.contains(
        QString::fromUtf8("\n5: 192.168.1.5\n"
                          "envía: {5: [[0, 1, 7, 7, 0, 0, 0, 0], [0, 128, 8, 8, 0, 0, 0, 0]]}\n"
                          "envía: [0, 1, 7, 7, 0, 0, 0, 0]\nenvía: [0, 128, 8, 8, 0, 0, 0, 0]\n"
                          "recibe: {5: [[0, 7, 0, 255, 255]]}\nrecibe: [0, 7, 0, 255, 255]\n\nSubido... OK.\n")));
}

void TestUploadSequence::ascendingNumericOrder()
{
    LoggedUpload upload;
    // The rules name 10 before 9, so neither the order of the text nor an alphabetical sort (10,
    // 100, 9) gives the expected 9, 10, 100.
    upload.run(QStringLiteral("10->t1:3\n9->t1:3\n100<-t1:9@Vol\n"));
    const QStringList datagrams = upload.log.datagrams();
    // With one record per device the blocks are four messages long, so they begin at indexes 0, 4
    // and 8.
    QCOMPARE(datagrams.at(0), QStringLiteral("192.168.1.9 /initprog 0"));
    QCOMPARE(datagrams.at(4), QStringLiteral("192.168.1.10 /initprog 0"));
    QCOMPARE(datagrams.at(8), QStringLiteral("192.168.1.100 /initprog 0"));
}

void TestUploadSequence::invalidAddressesAreSkipped_data()
{
    // clang-format off
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("address");
    // In these rows the bad device sends to 7 and 7 receives from it, so there is always one good
    // device left to program after the bad one.
    QTest::newRow("network address 0") << "0->t1:7\n7<-t1:0@Vol\n" << "192.168.1.0";
    QTest::newRow("broadcast 255") << "255->t1:7\n7<-t1:255@Vol\n" << "192.168.1.255";
    QTest::newRow("999 is no address") << "999->t1:7\n7<-t1:999@Vol\n" << "192.168.1.999";
    // clang-format on
}

void TestUploadSequence::invalidAddressesAreSkipped()
{
    QFETCH(QString, rules);
    QFETCH(QString, address);
    LoggedUpload upload;
    upload.run(rules);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::DeviceErrors);
    const QString id = address.section(QLatin1Char('.'), 3);
    QVERIFY(upload.console.contains(QStringLiteral("\n") + id + QStringLiteral(": ") + address
                                    + QString::fromUtf8("\nError: dirección no válida ") + address
                                    + QStringLiteral(".\n\n")));
    QVERIFY(upload.console.endsWith(QString::fromUtf8("\nDispositivos sin programar:\n  %1 (%2): dirección no "
                                                      "válida; no se le envió nada\n\nSubido con errores.\n")
                                        .arg(id, address)));
    for (const QString &datagram : upload.log.datagrams())
        QVERIFY2(datagram.startsWith(QStringLiteral("192.168.1.7 ")), qPrintable(datagram));
    // The loop above would also pass on an empty log; the count proves that device 7 still got its
    // full four messages.
    QCOMPARE(upload.log.datagrams().size(), 4);
}

void TestUploadSequence::refusedDatagramLeavesTheDeviceIncomplete()
{
    LoggedUpload upload;
    // Device 5 refuses its /send; device 7 refuses its very first message.
    upload.log.refuse = [](int n, const QString &address) {
        // n counts attempts from 1 over the whole upload, refused ones included: 1 is device 5's
        // /initprog, 2 its /send, 3 device 7's /initprog. The address test ties the refusal to the
        // intended device, should the order ever change.
        if ((n == 2 && address.endsWith(QLatin1String(".5"))) || (n == 3 && address.endsWith(QLatin1String(".7"))))
            return QStringLiteral("permiso denegado");
        // A null string lets the message out; a text refuses it and turns up as the reason in the
        // error line and the summary.
        return QString();
    };
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::DeviceErrors);
    QVERIFY2(upload.console.contains(QString::fromUtf8(
                 "envía: [0, 129, 7, 7, 9, 12, 0, 0]\nError: no se pudo enviar a 192.168.1.5: permiso denegado.\n"
                 "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n\n"
                 "7: 192.168.1.7\nError: no se pudo enviar a 192.168.1.7: permiso denegado.\n\n9: ")),
             qPrintable(upload.console));
    QVERIFY(upload.console.endsWith(
        QString::fromUtf8("recibe: [7, 5, 10, 255, 255]\n\nDispositivos sin programar:\n"
                          "  5 (192.168.1.5): falló: permiso denegado; quedó a medio programar\n"
                          "  7 (192.168.1.7): falló: permiso denegado\n\nSubido con errores.\n")));
    // Nothing more reaches a device after its first refused message; the next device goes on.
    QCOMPARE(upload.log.datagrams(),
             QStringList({"192.168.1.5 /initprog 0", "192.168.1.9 /initprog 0", "192.168.1.9 /receive 7 5 10 255 255",
                          "192.168.1.9 /commit 0", "192.168.1.9 /endprog 0"}));
    // Reports come in device order, 5, 7, 9. Device 5 accepted its /initprog before failing, so it
    // counts as incomplete; device 7 accepted nothing, so it is failed but not half programmed.
    const std::vector<DeviceReport> reports = upload.sequence->reports();
    QCOMPARE(reports.at(0).messagesSent, 1);
    QVERIFY(reports.at(0).incomplete);
    QVERIFY(!reports.at(1).incomplete);
    QCOMPARE(reports.at(2).state, DeviceState::Programmed);
}

void TestUploadSequence::nextDeviceWaitsAPauseAfterAFailure()
{
    LoggedUpload upload;
    // Attempt 2 is device 5's /send, so its /initprog is the only message it accepts.
    upload.log.refuse = [](int n, const QString &) { return n == 2 ? QStringLiteral("no") : QString(); };
    upload.start(QStringLiteral("5->t1:7\n7<-t1:5@Vol\n"));
    // Refused messages are not logged, so the second datagram is device 7's /initprog. It leaves
    // at the moment of the refusal, already one pause after device 5's /initprog, with no further
    // pause added.
    upload.runUntilDatagrams(2);
    // One after another, every message is a pause after the previous one, across devices.
    QCOMPARE(upload.log.times.at(1).second - upload.log.times.at(0).second, pause);
    QCOMPARE(upload.log.times.at(1).first, QStringLiteral("192.168.1.7"));
}

void TestUploadSequence::noNetwork()
{
    LoggedUpload upload;
    // An empty network ends the upload inside start(), after the rules have been analysed but
    // before "Subiendo...", so the first two console lines still appear.
    upload.start(example, QString());
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::NoNetwork);
    QCOMPARE(upload.console,
             QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"));
    QVERIFY(upload.log.lines.isEmpty());
}

void TestUploadSequence::sideBySideKeepsEachDevicesOrderAndPause()
{
    // Device 5 has the most messages; 7, 9 and 12 have four each.
    const QString text = QStringLiteral(
        "5->t1,ax:7,9-12\n5->t2:7\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n12<-t1:5@Play\n");
    LoggedUpload serial;
    serial.run(text);
    LoggedUpload parallel;
    parallel.start(text, QStringLiteral("192.168.1."), sideBySide());
    parallel.clock.runToEnd();
    QCOMPARE(parallel.outcome, UploadSequence::Outcome::Uploaded);

    // The same text, device blocks in ascending order, and the same messages per device.
    QCOMPARE(parallel.console, serial.console);
    for (const char *address : {"192.168.1.5", "192.168.1.7", "192.168.1.9", "192.168.1.12"})
        QCOMPARE(datagramsTo(parallel.log, address), datagramsTo(serial.log, address));

    // Each device a pause between its own messages; the starts spread over the first pause,
    // the longest device first; the whole takes the longest device's own time.
    QMap<QString, QList<qint64>> times;
    // The log holds the messages in the order sent, all devices mixed, so they are split by
    // address before any gap is measured.
    for (const auto &sent : parallel.log.times)
        times[sent.first].append(sent.second);
    const qint64 start = times.value("192.168.1.5").first();
    for (const QList<qint64> &device : qAsConst(times)) {
        for (int i = 1; i < device.size(); ++i)
            QCOMPARE(device.at(i) - device.at(i - 1), pause);
        QVERIFY(device.first() - start < pause);
    }
    // Four devices share the pause in quarters: 5 starts at 0, 7 at 1/4 and 12 at 3/4.
    QCOMPARE(times.value("192.168.1.7").first() - start, pause / 4);
    QCOMPARE(times.value("192.168.1.12").first() - start, 3 * pause / 4);
    // Device 5 has two send records, so five messages and five pauses. Device 12 starts 3/4 of a
    // pause late but has only four, ending at 4.75, inside that time. Were the longest device
    // started last, the whole would take 5.75.
    QCOMPARE(parallel.clock.now() - start, 5 * pause);
}

void TestUploadSequence::onlyTheChosenDevices()
{
    LoggedUpload upload;
    UploadSequence::Options options;
    options.devices = std::vector<int>{7};
    options.notices = QStringList{"uno", "dos"};
    upload.start(example, QStringLiteral("192.168.1."), options);
    upload.clock.runToEnd();
    // Device 7's record is the one it gets in a full upload, and the heading on the console still
    // lists device 9: the choice limits who is sent to, not what is worked out from the rules.
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.7 /initprog 0", "192.168.1.7 /receive 0 5 5 10 100",
                                                  "192.168.1.7 /commit 0", "192.168.1.7 /endprog 0"}));
    QCOMPARE(upload.console, QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\nAviso: uno\nAviso: dos\n"
                                            "\n7: 192.168.1.7\n"
                                            "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}\n"
                                            "recibe: [0, 5, 5, 10, 100]\n\nSubido... OK.\n"));
    // The total counts the chosen devices only, 4 instead of 12.
    QCOMPARE(upload.progress.last(), qMakePair(4, 4));

    LoggedUpload none;
    // An empty choice means no device, not every device. The upload then ends inside start() and
    // still prints the notices.
    options.devices = std::vector<int>{};
    none.start(example, QStringLiteral("192.168.1."), options);
    QVERIFY(none.finished);
    QVERIFY(none.log.lines.isEmpty());
    QVERIFY(none.console.endsWith(QStringLiteral("Aviso: dos\n\nSubido... OK.\n")));
}

void TestUploadSequence::deviceStatesAsTheyChange_data()
{
    // clang-format off
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("refused");  // the datagram the sender refuses, 0 for none
    QTest::addColumn<int>("stopAfter"); // datagrams out before cancel() or abort(), -1 never
    QTest::addColumn<bool>("abort");
    QTest::addColumn<QStringList>("states");
    // A device with one record passes through five counts, 0/4 to 4/4; the rows below cut this
    // list with mid() where a cancel or an abort breaks in.
    const QStringList programming = {"5 programando 0/4", "5 programando 1/4", "5 programando 2/4",
                                     "5 programando 3/4", "5 programando 4/4"};
    QTest::newRow("programmed") << "5->t1:7\n" << 0 << -1 << false
                                << QStringList{"5 espera"} + programming + QStringList{"5 enviado"};
    QTest::newRow("invalid address") << "0->t1:7\n" << 0 << -1 << false
                                     << QStringList{"0 espera", QString::fromUtf8("0 no válida")};
    // Failing at 0/4 leaves the device untouched, so the state has no "incompleto"; the next row
    // fails at 1/4, after /initprog went out, and does.
    QTest::newRow("first message refused")
        << "5->t1:7\n" << 1 << -1 << false
        << QStringList{"5 espera", "5 programando 0/4", QString::fromUtf8("5 falló 0/4 (permiso denegado)")};
    QTest::newRow("second message refused")
        << "5->t1:7\n" << 2 << -1 << false
        << QStringList{"5 espera", "5 programando 0/4", "5 programando 1/4",
                       QString::fromUtf8("5 falló 1/4 (permiso denegado) incompleto")};
    // Device 7 is given up at the moment of the cancel, between 1/4 and 2/4 of device 5, and not
    // when device 5 is done. mid(2) is the rest of device 5: 2/4, 3/4, 4/4.
    QTest::newRow("cancelled") << "5->t1:7\n7<-t1:5@Vol\n" << 0 << 1 << false
                               << QStringList{"5 espera", "7 espera", "5 programando 0/4", "5 programando 1/4",
                                              "7 no alcanzado (subida cancelada)"}
            + programming.mid(2) + QStringList{"5 enviado"};
    // mid(0, 3) is 0/4 to 2/4. On an abort the waiting device 7 is reported before the interrupted
    // device 5.
    QTest::newRow("aborted") << "5->t1:7\n7<-t1:5@Vol\n" << 0 << 2 << true
                             << QStringList{"5 espera", "7 espera"} + programming.mid(0, 3)
            + QStringList{"7 no alcanzado (subida interrumpida)",
                          QString::fromUtf8("5 falló 2/4 (subida interrumpida) incompleto")};
    // clang-format on
}

// Every device is told from the start, at every message and at its outcome, in the order
// things happen.
void TestUploadSequence::deviceStatesAsTheyChange()
{
    QFETCH(QString, rules);
    QFETCH(int, refused);
    QFETCH(int, stopAfter);
    QFETCH(bool, abort);
    QFETCH(QStringList, states);
    LoggedUpload upload;
    // Attempts count from 1, so a row with refused 0 never matches and nothing is refused.
    upload.log.refuse = [refused](int n, const QString &) {
        return n == refused ? QStringLiteral("permiso denegado") : QString();
    };
    upload.start(rules);
    if (stopAfter >= 0) {
        upload.runUntilDatagrams(stopAfter);
        abort ? upload.sequence->abort() : upload.sequence->cancel();
    }
    // Runs on even after an abort: a message or state change that came late would lengthen the
    // list and fail the comparison below.
    upload.clock.runToEnd();
    QVERIFY(upload.finished);
    QCOMPARE(upload.states, states);
}

// Builds a main() without an application object, so no event loop runs here and time passes only
// when a test moves the clock.
QTEST_APPLESS_MAIN(TestUploadSequence)
#include "tst_uploadsequence.moc"
