// SPDX-License-Identifier: GPL-3.0-or-later
// The upload sequence with a recording sender: transcript, message order, pacing points,
// failures, cancelling at device boundaries.
#include "uploadsequence.h"
#include "verifier.h"

#include <QtTest>

namespace {

// Records every call as one line of a log, and can refuse the n-th datagram.
class FakeSender : public DatagramSender
{
public:
    bool open(const QHostAddress &address, quint16 port, QString *) override
    {
        current = address.toString();
        log.append(QStringLiteral("open %1:%2").arg(current).arg(port));
        return true;
    }
    bool send(const OscMessage &message, QString *error) override
    {
        if (++sent == failAt) {
            *error = QStringLiteral("Network unreachable");
            return false;
        }
        QStringList line = {current, QString::fromLatin1(message.name())};
        for (int argument : message.arguments())
            line.append(QString::number(argument));
        log.append(line.join(QLatin1Char(' ')));
        return true;
    }
    void close() override { log.append(QStringLiteral("close")); }

    QStringList log;
    QString current;
    int sent = 0;
    int failAt = -1;
};

struct Upload
{
    FakeSender sender;
    QString console;
    QStringList events; // "pause 250" and "events", in order with the datagrams
    QList<QPair<int, int>> progress;
    UploadSequence::Outcome outcome = UploadSequence::Outcome::Uploaded;
    std::function<void(UploadSequence &)> onEvents;

    void run(const QString &text, const QString &network = QStringLiteral("192.168.1."))
    {
        const VerificationResult verified = Verifier::verify(text);
        QVERIFY(!verified.error);
        console = verified.console;
        UploadSequence *running = nullptr;
        UploadSequence::Hooks hooks;
        hooks.append = [this](const QString &t) { console += t; };
        hooks.processEvents = [this, &running] {
            sender.log.append(QStringLiteral("events"));
            if (onEvents)
                onEvents(*running);
        };
        hooks.pause = [this](int ms) { sender.log.append(QStringLiteral("pause %1").arg(ms)); };
        hooks.progress = [this](int sent, int total) { progress.append({sent, total}); };
        UploadSequence sequence(sender, hooks);
        running = &sequence;
        outcome = sequence.run(verified, network);
    }

    QStringList datagrams() const
    {
        QStringList result;
        for (const QString &line : sender.log) {
            if (line.contains(QLatin1Char('/')))
                result.append(line);
        }
        return result;
    }
};

const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

class TestUploadSequence : public QObject
{
    Q_OBJECT
private slots:
    void exampleTranscript();
    void pacingAndEventPoints();
    void commentsOnlySendsNothing();
    void twoSendsAndOneReceive();
    void ascendingNumericOrder();
    void invalidAddressesAreSkipped_data();
    void invalidAddressesAreSkipped();
    void refusedDatagramSkipsTheRestOfThatDevice();
    void noNetwork();
    void cancelWaitsForTheDeviceInProgress();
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
    QCOMPARE(upload.datagrams(), QStringList({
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

void TestUploadSequence::pacingAndEventPoints()
{
    Upload upload;
    upload.run(QStringLiteral("5->t1:7\n"));
    // Events after "Subiendo...", after /initprog and after each record; a pause after every message.
    QCOMPARE(upload.sender.log, QStringList({
        "events",
        "open 192.168.1.5:12000",
        "192.168.1.5 /initprog 0", "pause 250", "events",
        "192.168.1.5 /send 0 1 7 7 0 0 0 0", "pause 250", "events",
        "192.168.1.5 /commit 0", "pause 250",
        "192.168.1.5 /endprog 0", "pause 250",
        "close",
    }));
}

void TestUploadSequence::commentsOnlySendsNothing()
{
    Upload upload;
    upload.run(QStringLiteral("# solo un comentario\n"));
    QCOMPARE(upload.console, QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\n\nSubido... OK.\n"));
    QVERIFY(upload.datagrams().isEmpty());
}

void TestUploadSequence::twoSendsAndOneReceive()
{
    Upload upload;
    upload.run(QStringLiteral("5->t1:7\n5->ax:8\n5<-t1:7@Play\n"));
    QCOMPARE(upload.datagrams(), QStringList({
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
    const QStringList datagrams = upload.datagrams();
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
    QVERIFY(upload.console.endsWith(QStringLiteral("\nSubido con errores.\n")));
    for (const QString &datagram : upload.datagrams())
        QVERIFY2(datagram.startsWith(QStringLiteral("192.168.1.7 ")), qPrintable(datagram));
    QCOMPARE(upload.datagrams().size(), 4);
}

void TestUploadSequence::refusedDatagramSkipsTheRestOfThatDevice()
{
    Upload upload;
    upload.sender.failAt = 2; // the /send of device 5
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::DeviceErrors);
    QVERIFY(upload.console.contains(QString::fromUtf8(
        "envía: [0, 129, 7, 7, 9, 12, 0, 0]\nError: no se pudo enviar a 192.168.1.5: Network unreachable\n\n7: ")));
    QVERIFY(upload.console.endsWith(QStringLiteral("\nSubido con errores.\n")));
    QCOMPARE(upload.datagrams().first(), QStringLiteral("192.168.1.5 /initprog 0"));
    QCOMPARE(upload.datagrams().at(1), QStringLiteral("192.168.1.7 /initprog 0"));
    QCOMPARE(upload.datagrams().size(), 9);
}

void TestUploadSequence::noNetwork()
{
    Upload upload;
    upload.run(example, QString());
    QCOMPARE(upload.outcome, UploadSequence::Outcome::NoNetwork);
    QCOMPARE(upload.console,
             QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"));
    QVERIFY(upload.sender.log.isEmpty());
}

void TestUploadSequence::cancelWaitsForTheDeviceInProgress()
{
    Upload upload;
    // Cancel as soon as device 5 has received its /initprog.
    upload.onEvents = [&upload](UploadSequence &sequence) {
        if (upload.sender.log.contains(QStringLiteral("192.168.1.5 /initprog 0")))
            sequence.cancel();
    };
    upload.run(example);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    QCOMPARE(upload.datagrams(), QStringList({"192.168.1.5 /initprog 0", "192.168.1.5 /send 0 129 7 7 9 12 0 0",
                                              "192.168.1.5 /commit 0", "192.168.1.5 /endprog 0"}));
    QVERIFY(upload.console.endsWith(QStringLiteral("envía: [0, 129, 7, 7, 9, 12, 0, 0]\n\nSubida cancelada.\n")));
}

QTEST_APPLESS_MAIN(TestUploadSequence)
#include "tst_uploadsequence.moc"
