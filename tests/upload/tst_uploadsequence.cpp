// SPDX-License-Identifier: GPL-3.0-or-later
// The upload sequence with a hand-moved clock and a logging sender: transcript, message order,
// pacing, failures, cancelling at device boundaries.
#include "manualclock.h"
#include "senderlog.h"
#include "upload/uploadsequence.h"
#include "language/verifier.h"

#include <QtTest>

namespace {

const qint64 ms = ManualClock::millisecond;
const qint64 pause = UploadSequence::pauseNanoseconds;

// "5 programando 1/4", "5 falló 1/4 (permiso denegado) incompleto".
QString describe(int id, const DeviceUploadState &state)
{
    static const std::map<DeviceState, QString> names = {
        {DeviceState::Waiting, "espera"},         {DeviceState::Programming, "programando"},
        {DeviceState::Programmed, "programado"},  {DeviceState::Failed, QString::fromUtf8("falló")},
        {DeviceState::InvalidAddress, "no válida"}, {DeviceState::NotReached, "no alcanzado"}};
    QString text = QString::number(id) + QLatin1Char(' ') + names.at(state.kind);
    if (state.kind == DeviceState::Programming || state.kind == DeviceState::Failed)
        text += QStringLiteral(" %1/%2").arg(state.sent).arg(state.total);
    if (!state.reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(state.reason);
    if (state.incomplete)
        text += QStringLiteral(" incompleto");
    return text;
}

struct Upload
{
    ManualClock clock;
    SenderLog log;
    QString console;
    QList<QPair<int, int>> progress;
    QStringList states; // one line per deviceChanged()
    std::unique_ptr<UploadSequence> sequence;
    bool finished = false;
    UploadSequence::Outcome outcome = UploadSequence::Outcome::Uploaded;

    void start(const QString &text, const QString &network = QStringLiteral("192.168.1."),
               const UploadSequence::Options &options = UploadSequence::Options())
    {
        const VerificationResult verified = Verifier::verify(text);
        QVERIFY(!verified.error);
        console = verified.console;
        log.clock = &clock;
        sequence = std::make_unique<UploadSequence>(log.factory(), clock);
        QObject::connect(sequence.get(), &UploadSequence::transcript, [this](const QString &t) { console += t; });
        QObject::connect(sequence.get(), &UploadSequence::progress,
                         [this](int done, int total) { progress.append({done, total}); });
        QObject::connect(sequence.get(), &UploadSequence::deviceChanged,
                         [this](int id, const DeviceUploadState &state) { states.append(describe(id, state)); });
        QObject::connect(sequence.get(), &UploadSequence::finished, [this](UploadSequence::Outcome o) {
            finished = true;
            outcome = o;
        });
        sequence->start(verified, network, options);
    }

    void run(const QString &text, const QString &network = QStringLiteral("192.168.1."))
    {
        start(text, network);
        clock.runToEnd();
        QVERIFY(finished);
    }

    // Moves the clock on, one wake-up at a time, until `count` datagrams have gone out.
    void runUntilDatagrams(int count)
    {
        while (log.datagrams().size() < count && clock.advanceToWake()) {
        }
        QCOMPARE(log.datagrams().size(), count);
    }
};

const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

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
    void cancelTakesEffectAtTheDeviceBoundary_data();
    void cancelTakesEffectAtTheDeviceBoundary();
    void cancelDuringTheLastDevice_data();
    void cancelDuringTheLastDevice();
    void abortStopsAfterTheMessageSent();
    void sideBySideKeepsEachDevicesOrderAndPause();
    void sideBySideCancelLeavesNoDeviceHalfProgrammed();
    void onlyTheChosenDevices();
    void deviceStatesAsTheyChange_data();
    void deviceStatesAsTheyChange();
};

void TestUploadSequence::exampleTranscript()
{
    Upload upload;
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Uploaded);
    const QStringList lines = {
        "Analizando...", "Verificado... OK.", "", "Subiendo...", "",
        "5: 192.168.1.5",
        QString::fromUtf8("envía: {5: [[0, 129, 7, 7, 9, 12, 0, 0]]}"),
        QString::fromUtf8("envía: [0, 129, 7, 7, 9, 12, 0, 0]"), "",
        "7: 192.168.1.7",
        "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}",
        "recibe: [0, 5, 5, 10, 100]", "",
        "9: 192.168.1.9",
        "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}",
        "recibe: [7, 5, 10, 255, 255]", "",
        "Subido... OK.",
    };
    QCOMPARE(upload.console, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QCOMPARE(upload.log.datagrams(), QStringList({
        "192.168.1.5 /initprog 0", "192.168.1.5 /send 0 129 7 7 9 12 0 0",
        "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0",
        "192.168.1.7 /initprog 0", "192.168.1.7 /receive 0 5 5 10 100",
        "192.168.1.7 /commit 0", "192.168.1.7 /endprog 0",
        "192.168.1.9 /initprog 0", "192.168.1.9 /receive 7 5 10 255 255",
        "192.168.1.9 /commit 0", "192.168.1.9 /endprog 0",
    }));
    QCOMPARE(upload.progress.first(), qMakePair(0, 12));
    QCOMPARE(upload.progress.last(), qMakePair(12, 12));
}

void TestUploadSequence::pacedByTheClockOnly()
{
    Upload upload;
    upload.start(example);
    // The first message leaves at once; nothing more until a whole pause has passed.
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.5 /initprog 0"}));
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
    QCOMPARE(upload.clock.now() - times.first().second, 12 * pause);
    QVERIFY(upload.finished);
    // One sender per device, opened before its first message and closed after its last.
    QCOMPARE(upload.log.lines.mid(0, 6), QStringList({"open 192.168.1.5:12000", "192.168.1.5 /initprog 0",
                                                      "192.168.1.5 /send 0 129 7 7 9 12 0 0", "192.168.1.5 /commit 0",
                                                      "192.168.1.5 /endprog 0", "close"}));
}

void TestUploadSequence::commentsOnlySendsNothing()
{
    Upload upload;
    upload.start(QStringLiteral("# solo un comentario\n"));
    QVERIFY(upload.finished);
    QCOMPARE(upload.console, QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\n\nSubido... OK.\n"));
    QVERIFY(upload.log.lines.isEmpty());
}

void TestUploadSequence::twoSendsAndOneReceive()
{
    Upload upload;
    upload.run(QStringLiteral("5->t1:7\n5->ax:8\n5<-t1:7@Play\n"));
    QCOMPARE(upload.log.datagrams(), QStringList({
        "192.168.1.5 /initprog 0", "192.168.1.5 /send 0 1 7 7 0 0 0 0", "192.168.1.5 /send 0 128 8 8 0 0 0 0",
        "192.168.1.5 /receive 0 7 0 255 255", "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0",
    }));
    QVERIFY(upload.console.contains(QString::fromUtf8(
        "\n5: 192.168.1.5\n"
        "envía: {5: [[0, 1, 7, 7, 0, 0, 0, 0], [0, 128, 8, 8, 0, 0, 0, 0]]}\n"
        "envía: [0, 1, 7, 7, 0, 0, 0, 0]\nenvía: [0, 128, 8, 8, 0, 0, 0, 0]\n"
        "recibe: {5: [[0, 7, 0, 255, 255]]}\nrecibe: [0, 7, 0, 255, 255]\n\nSubido... OK.\n")));
}

void TestUploadSequence::ascendingNumericOrder()
{
    Upload upload;
    upload.run(QStringLiteral("10->t1:3\n9->t1:3\n100<-t1:9@Vol\n"));
    const QStringList datagrams = upload.log.datagrams();
    QCOMPARE(datagrams.at(0), QStringLiteral("192.168.1.9 /initprog 0"));
    QCOMPARE(datagrams.at(4), QStringLiteral("192.168.1.10 /initprog 0"));
    QCOMPARE(datagrams.at(8), QStringLiteral("192.168.1.100 /initprog 0"));
}

void TestUploadSequence::invalidAddressesAreSkipped_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("address");
    QTest::newRow("network address 0") << "0->t1:7\n7<-t1:0@Vol\n" << "192.168.1.0";
    QTest::newRow("broadcast 255") << "255->t1:7\n7<-t1:255@Vol\n" << "192.168.1.255";
    QTest::newRow("999 is no address") << "999->t1:7\n7<-t1:999@Vol\n" << "192.168.1.999";
}

void TestUploadSequence::invalidAddressesAreSkipped()
{
    QFETCH(QString, rules);
    QFETCH(QString, address);
    Upload upload;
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
    QCOMPARE(upload.log.datagrams().size(), 4);
}

void TestUploadSequence::refusedDatagramLeavesTheDeviceIncomplete()
{
    Upload upload;
    // Device 5 refuses its /send; device 7 refuses its very first message.
    upload.log.refuse = [](int n, const QString &address) {
        if ((n == 2 && address.endsWith(QLatin1String(".5"))) || (n == 3 && address.endsWith(QLatin1String(".7"))))
            return QStringLiteral("permiso denegado");
        return QString();
    };
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::DeviceErrors);
    QVERIFY2(upload.console.contains(QString::fromUtf8(
                 "envía: [0, 129, 7, 7, 9, 12, 0, 0]\nError: no se pudo enviar a 192.168.1.5: permiso denegado.\n"
                 "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n\n"
                 "7: 192.168.1.7\nError: no se pudo enviar a 192.168.1.7: permiso denegado.\n\n9: ")),
             qPrintable(upload.console));
    QVERIFY(upload.console.endsWith(QString::fromUtf8(
        "recibe: [7, 5, 10, 255, 255]\n\nDispositivos sin programar:\n"
        "  5 (192.168.1.5): falló: permiso denegado; quedó a medio programar\n"
        "  7 (192.168.1.7): falló: permiso denegado\n\nSubido con errores.\n")));
    // Nothing more reaches a device after its first refused message; the next device goes on.
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.5 /initprog 0", "192.168.1.9 /initprog 0",
                                                  "192.168.1.9 /receive 7 5 10 255 255", "192.168.1.9 /commit 0",
                                                  "192.168.1.9 /endprog 0"}));
    const std::vector<DeviceReport> reports = upload.sequence->reports();
    QCOMPARE(reports.at(0).messagesSent, 1);
    QVERIFY(reports.at(0).incomplete);
    QVERIFY(!reports.at(1).incomplete);
    QCOMPARE(reports.at(2).state, DeviceState::Programmed);
}

void TestUploadSequence::nextDeviceWaitsAPauseAfterAFailure()
{
    Upload upload;
    upload.log.refuse = [](int n, const QString &) { return n == 2 ? QStringLiteral("no") : QString(); };
    upload.start(QStringLiteral("5->t1:7\n7<-t1:5@Vol\n"));
    upload.runUntilDatagrams(2);
    // One after another, every message is a pause after the previous one, across devices.
    QCOMPARE(upload.log.times.at(1).second - upload.log.times.at(0).second, pause);
    QCOMPARE(upload.log.times.at(1).first, QStringLiteral("192.168.1.7"));
}

void TestUploadSequence::noNetwork()
{
    Upload upload;
    upload.start(example, QString());
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::NoNetwork);
    QCOMPARE(upload.console,
             QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"));
    QVERIFY(upload.log.lines.isEmpty());
}

void TestUploadSequence::cancelTakesEffectAtTheDeviceBoundary_data()
{
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<qint64>("into");
    QTest::newRow("at once") << 1 << qint64(0);
    QTest::newRow("during the /initprog pause") << 1 << 100 * ms;
    QTest::newRow("during the /send pause") << 2 << 200 * ms;
    QTest::newRow("during the /commit pause") << 3 << 1 * ms;
    QTest::newRow("during the /endprog pause") << 4 << 249 * ms;
}

// Whenever the cancel comes, the device in progress gets everything and no other device
// gets anything.
void TestUploadSequence::cancelTakesEffectAtTheDeviceBoundary()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    Upload upload;
    upload.start(example);
    upload.runUntilDatagrams(sentBefore);
    upload.clock.advance(into);
    upload.sequence->cancel();
    QVERIFY(upload.sequence->isCancelling());
    upload.clock.runToEnd();
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.5 /initprog 0", "192.168.1.5 /send 0 129 7 7 9 12 0 0",
                                                  "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0"}));
    QVERIFY(upload.console.endsWith(QString::fromUtf8(
        "envía: [0, 129, 7, 7, 9, 12, 0, 0]\n\nDispositivos sin programar:\n"
        "  7 (192.168.1.7): no alcanzado: subida cancelada\n"
        "  9 (192.168.1.9): no alcanzado: subida cancelada\n\nSubida cancelada.\n")));
}

void TestUploadSequence::cancelDuringTheLastDevice_data()
{
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<qint64>("into");
    QTest::addColumn<bool>("abort");
    QTest::newRow("during its /initprog pause") << 9 << 100 * ms << false;
    QTest::newRow("during its last pause") << 12 << 100 * ms << false;
    QTest::newRow("stopped during its last pause") << 12 << 100 * ms << true;
}

// Nothing is left to leave out, so every device is programmed; the upload still ends as
// cancelled, and says that all of them were programmed.
void TestUploadSequence::cancelDuringTheLastDevice()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    QFETCH(bool, abort);
    Upload upload;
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

void TestUploadSequence::abortStopsAfterTheMessageSent()
{
    Upload upload;
    upload.start(example);
    upload.runUntilDatagrams(2);
    upload.sequence->abort();
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.log.datagrams().size(), 2);
    QVERIFY(!upload.clock.pending());
    QVERIFY(upload.console.endsWith(QString::fromUtf8(
        "envía: [0, 129, 7, 7, 9, 12, 0, 0]\n"
        "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n\n"
        "Dispositivos sin programar:\n"
        "  5 (192.168.1.5): falló: subida interrumpida; quedó a medio programar\n"
        "  7 (192.168.1.7): no alcanzado: subida interrumpida\n"
        "  9 (192.168.1.9): no alcanzado: subida interrumpida\n\nSubida cancelada.\n")));
}

namespace {

// The datagrams of one device, in order.
QStringList datagramsTo(const SenderLog &log, const QString &address)
{
    QStringList lines;
    for (const QString &line : log.datagrams()) {
        if (line.startsWith(address + QLatin1Char(' ')))
            lines.append(line);
    }
    return lines;
}

UploadSequence::Options sideBySide()
{
    UploadSequence::Options options;
    options.mode = UploadSequence::Mode::SideBySide;
    return options;
}

} // namespace

void TestUploadSequence::sideBySideKeepsEachDevicesOrderAndPause()
{
    // Device 5 has the most messages; 7, 9 and 12 have four each.
    const QString text = QStringLiteral("5->t1,ax:7,9-12\n5->t2:7\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n12<-t1:5@Play\n");
    Upload serial;
    serial.run(text);
    Upload parallel;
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
    for (const auto &sent : parallel.log.times)
        times[sent.first].append(sent.second);
    const qint64 start = times.value("192.168.1.5").first();
    for (const QList<qint64> &device : qAsConst(times)) {
        for (int i = 1; i < device.size(); ++i)
            QCOMPARE(device.at(i) - device.at(i - 1), pause);
        QVERIFY(device.first() - start < pause);
    }
    QCOMPARE(times.value("192.168.1.7").first() - start, pause / 4);
    QCOMPARE(times.value("192.168.1.12").first() - start, 3 * pause / 4);
    QCOMPARE(parallel.clock.now() - start, 5 * pause);
}

void TestUploadSequence::sideBySideCancelLeavesNoDeviceHalfProgrammed()
{
    Upload upload;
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
    QVERIFY(upload.console.endsWith(QStringLiteral("  9 (192.168.1.9): no alcanzado: subida cancelada\n\nSubida cancelada.\n")));
}

void TestUploadSequence::onlyTheChosenDevices()
{
    Upload upload;
    UploadSequence::Options options;
    options.devices = std::vector<int>{7};
    options.notices = QStringList{"uno", "dos"};
    upload.start(example, QStringLiteral("192.168.1."), options);
    upload.clock.runToEnd();
    QCOMPARE(upload.log.datagrams(), QStringList({"192.168.1.7 /initprog 0", "192.168.1.7 /receive 0 5 5 10 100",
                                                  "192.168.1.7 /commit 0", "192.168.1.7 /endprog 0"}));
    QCOMPARE(upload.console, QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\nAviso: uno\nAviso: dos\n"
                                            "\n7: 192.168.1.7\n"
                                            "recibe: {7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}\n"
                                            "recibe: [0, 5, 5, 10, 100]\n\nSubido... OK.\n"));
    QCOMPARE(upload.progress.last(), qMakePair(4, 4));

    Upload none;
    options.devices = std::vector<int>{};
    none.start(example, QStringLiteral("192.168.1."), options);
    QVERIFY(none.finished);
    QVERIFY(none.log.lines.isEmpty());
    QVERIFY(none.console.endsWith(QStringLiteral("Aviso: dos\n\nSubido... OK.\n")));
}

void TestUploadSequence::deviceStatesAsTheyChange_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("refused");  // the datagram the sender refuses, 0 for none
    QTest::addColumn<int>("stopAfter"); // datagrams out before cancel() or abort(), -1 never
    QTest::addColumn<bool>("abort");
    QTest::addColumn<QStringList>("states");
    const QStringList programming = {"5 programando 0/4", "5 programando 1/4", "5 programando 2/4",
                                     "5 programando 3/4", "5 programando 4/4"};
    QTest::newRow("programmed") << "5->t1:7\n" << 0 << -1 << false
                                << QStringList{"5 espera"} + programming + QStringList{"5 programado"};
    QTest::newRow("invalid address") << "0->t1:7\n" << 0 << -1 << false
                                     << QStringList{"0 espera", QString::fromUtf8("0 no válida")};
    QTest::newRow("first message refused")
        << "5->t1:7\n" << 1 << -1 << false
        << QStringList{"5 espera", "5 programando 0/4", QString::fromUtf8("5 falló 0/4 (permiso denegado)")};
    QTest::newRow("second message refused")
        << "5->t1:7\n" << 2 << -1 << false
        << QStringList{"5 espera", "5 programando 0/4", "5 programando 1/4",
                       QString::fromUtf8("5 falló 1/4 (permiso denegado) incompleto")};
    QTest::newRow("cancelled") << "5->t1:7\n7<-t1:5@Vol\n" << 0 << 1 << false
                               << QStringList{"5 espera", "7 espera", "5 programando 0/4", "5 programando 1/4",
                                              "7 no alcanzado (subida cancelada)"}
            + programming.mid(2) + QStringList{"5 programado"};
    QTest::newRow("aborted") << "5->t1:7\n7<-t1:5@Vol\n" << 0 << 2 << true
                             << QStringList{"5 espera", "7 espera"} + programming.mid(0, 3)
            + QStringList{"7 no alcanzado (subida interrumpida)",
                          QString::fromUtf8("5 falló 2/4 (subida interrumpida) incompleto")};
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
    Upload upload;
    upload.log.refuse = [refused](int n, const QString &) {
        return n == refused ? QStringLiteral("permiso denegado") : QString();
    };
    upload.start(rules);
    if (stopAfter >= 0) {
        upload.runUntilDatagrams(stopAfter);
        abort ? upload.sequence->abort() : upload.sequence->cancel();
    }
    upload.clock.runToEnd();
    QVERIFY(upload.finished);
    QCOMPARE(upload.states, states);
}

QTEST_APPLESS_MAIN(TestUploadSequence)
#include "tst_uploadsequence.moc"
