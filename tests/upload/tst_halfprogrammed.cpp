// SPDX-License-Identifier: GPL-3.0-or-later
// What a device stopped part-way received, told alike by the transcript, the summary, the
// device's state (the map's and the list's words) and qcfc's JSON, at every point of its
// programming where a stop or a refused datagram can land.
#include "loggedupload.h"

#include "cli/jsonwriter.h"
#include "upload/uploadstates.h"

#include <QtTest>

class TestHalfProgrammed : public QObject
{
    Q_OBJECT
private slots:
    void toldFromWhatWasSent_data();
    void toldFromWhatWasSent();
};

namespace {

// Device 5, between two others, gets six messages: /initprog, two /send, one /receive,
// /commit and /endprog; device 3 gets the four datagrams before them.
const QString rules = QStringLiteral("3->t1:5\n5->t1:3\n5->ax:9\n5<-t1:3@Vol\n9<-ax:5@Onda1\n");
const QStringList toDevice5 = {
    "192.168.1.5 /initprog 0",
    "192.168.1.5 /send 0 1 3 3 0 0 0 0",
    "192.168.1.5 /send 0 128 9 9 0 0 0 0",
    "192.168.1.5 /receive 0 3 5 255 255",
    "192.168.1.5 /commit 0",
    "192.168.1.5 /endprog 0",
};
const int beforeDevice5 = 4;

enum class Stop {
    Now,           // abort(), as a second Ctrl+C or "Detener ya"
    CancelThenNow, // cancel() during device 5's /initprog pause, then abort()
    Refused,       // the sender refuses the next datagram
};

QString jsonOf(const LoggedUpload &upload)
{
    return QString::fromUtf8(
        JsonWriter::upload(upload.outcome, QStringLiteral("192.168.1."), upload.sequence->reports(), nullptr));
}

} // namespace

Q_DECLARE_METATYPE(Stop)

void TestHalfProgrammed::toldFromWhatWasSent_data()
{
    QTest::addColumn<Stop>("stop");
    QTest::addColumn<int>("received");    // device 5's datagrams out when the stop lands
    QTest::addColumn<QString>("warning"); // the transcript's line on device 5, if any
    QTest::addColumn<QString>("outcome"); // the summary's, the map's and the list's words
    QTest::addColumn<QString>("json");    // device 5 in qcfc's JSON

    const QString neither = QString::fromUtf8(
        "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n");
    const QString halfway = QString::fromUtf8("falló: subida interrumpida; quedó a medio programar");
    const auto halfJson = [](int messages, bool commit) {
        return QStringLiteral("{\"id\": 5, \"address\": \"192.168.1.5\", \"messages\": %1, \"state\": \"failed\", "
                              "\"outcome\": \"failed\", "
                              "\"reason\": \"subida interrumpida\", \"incomplete\": true, \"commit\": %2, "
                              "\"endprog\": false}")
            .arg(messages)
            .arg(QLatin1String(commit ? "true" : "false"));
    };
    // clang-format off
    QTest::newRow("before /initprog") << Stop::Now << 0 << QString()
        << "no alcanzado: subida interrumpida"
        << "{\"id\": 5, \"address\": \"192.168.1.5\", \"messages\": 0, \"state\": \"not-reached\", \"outcome\": \"not-reached\", \"reason\": \"subida interrumpida\"}";
    QTest::newRow("after /initprog") << Stop::Now << 1 << neither << halfway << halfJson(1, false);
    QTest::newRow("between the /send records") << Stop::Now << 2 << neither << halfway << halfJson(2, false);
    QTest::newRow("between /send and /receive") << Stop::Now << 3 << neither << halfway << halfJson(3, false);
    QTest::newRow("after the last record") << Stop::Now << 4 << neither << halfway << halfJson(4, false);
    QTest::newRow("after /commit") << Stop::Now << 5
        << QString::fromUtf8("Aviso: el dispositivo 5 quedó a medio programar: recibió /commit pero no /endprog.\n")
        << halfway + QStringLiteral(": recibió /commit pero no /endprog") << halfJson(5, true);
    QTest::newRow("after /endprog") << Stop::Now << 6 << QString() << "enviado"
        << "{\"id\": 5, \"address\": \"192.168.1.5\", \"messages\": 6, \"state\": \"sent\", \"outcome\": \"ok\"}";
    // Ctrl+C twice, as the sink of a real upload recorded it: the first lets device 5 go on.
    QTest::newRow("cancelled, then stopped after the last record") << Stop::CancelThenNow << 4 << neither << halfway
        << halfJson(4, false);
    QTest::newRow("cancelled, then stopped after /commit") << Stop::CancelThenNow << 5
        << QString::fromUtf8("Aviso: el dispositivo 5 quedó a medio programar: recibió /commit pero no /endprog.\n")
        << halfway + QStringLiteral(": recibió /commit pero no /endprog") << halfJson(5, true);
    // A datagram the system refuses ends the device as a stop does, after what went out.
    QTest::newRow("/commit refused") << Stop::Refused << 4
        << QString::fromUtf8("Error: no se pudo enviar a 192.168.1.5: permiso denegado.\n") + neither
        << QString::fromUtf8("falló: permiso denegado; quedó a medio programar")
        << "{\"id\": 5, \"address\": \"192.168.1.5\", \"messages\": 4, \"state\": \"failed\", \"outcome\": \"failed\", \"reason\": \"permiso denegado\", \"incomplete\": true, \"commit\": false, \"endprog\": false}";
    QTest::newRow("/endprog refused") << Stop::Refused << 5
        << QString::fromUtf8("Error: no se pudo enviar a 192.168.1.5: permiso denegado.\n"
                             "Aviso: el dispositivo 5 quedó a medio programar: recibió /commit pero no /endprog.\n")
        << QString::fromUtf8("falló: permiso denegado; quedó a medio programar: recibió /commit pero no /endprog")
        << "{\"id\": 5, \"address\": \"192.168.1.5\", \"messages\": 5, \"state\": \"failed\", \"outcome\": \"failed\", \"reason\": \"permiso denegado\", \"incomplete\": true, \"commit\": true, \"endprog\": false}";
    // clang-format on
}

void TestHalfProgrammed::toldFromWhatWasSent()
{
    QFETCH(Stop, stop);
    QFETCH(int, received);
    QFETCH(QString, warning);
    QFETCH(QString, outcome);
    QFETCH(QString, json);

    LoggedUpload upload;
    if (stop == Stop::Refused) {
        const int refused = beforeDevice5 + received + 1;
        upload.log.refuse = [refused](int n, const QString &) {
            return n == refused ? QStringLiteral("permiso denegado") : QString();
        };
    }
    UploadStates states;
    upload.start(rules);
    states.follow(upload.sequence.get());
    if (stop == Stop::CancelThenNow) {
        upload.runUntilDatagrams(beforeDevice5 + 1);
        upload.clock.advance(100 * ms);
        upload.sequence->cancel();
    }
    if (stop != Stop::Refused) {
        upload.runUntilDatagrams(beforeDevice5 + received);
        // Anywhere in the pause after that datagram: the next one has not gone out.
        upload.clock.advance(pause / 2);
        upload.sequence->abort();
    }
    upload.clock.runToEnd();
    QVERIFY(upload.finished);

    // What the device received, and nothing after the stop.
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5"), toDevice5.mid(0, received));
    if (stop != Stop::Refused)
        QCOMPARE(upload.log.datagrams().size(), beforeDevice5 + received);

    // The transcript: device 5's block ends in its warning, and the summary names it.
    const QString programmed = QStringLiteral("enviado");
    const int block = upload.console.indexOf(QStringLiteral("\n5: 192.168.1.5\n"));
    const int blockEnd = upload.console.indexOf(QStringLiteral("\n\n"), block + 1);
    if (received == 0) {
        QCOMPARE(block, -1);
    } else {
        QVERIFY2(block >= 0 && blockEnd > block, qPrintable(upload.console));
        const QString text = upload.console.mid(block, blockEnd + 1 - block);
        QVERIFY2(warning.isEmpty() ? !text.contains(QStringLiteral("medio programar")) : text.endsWith(warning),
                 qPrintable(text));
    }
    const QString summaryLine = QStringLiteral("\n  5 (192.168.1.5): ") + outcome + QLatin1Char('\n');
    QCOMPARE(upload.console.contains(summaryLine), outcome != programmed);
    if (outcome == programmed)
        QVERIFY(!upload.console.contains(QStringLiteral("  5 (")));

    // The device's state, which the map's badge and the list of unprogrammed devices show.
    const DeviceUploadState *state = states.state(5);
    QVERIFY(state);
    QCOMPARE(UploadStates::outcomeText(*state), outcome);
    QCOMPARE(state->sent, received);
    QCOMPARE(state->incomplete, !warning.isEmpty());
    QCOMPARE(state->committed, toDevice5.mid(0, received).contains("192.168.1.5 /commit 0"));

    // qcfc's JSON.
    QVERIFY2(jsonOf(upload).contains(json), qPrintable(jsonOf(upload)));
}

QTEST_APPLESS_MAIN(TestHalfProgrammed)
#include "tst_halfprogrammed.moc"
