// SPDX-License-Identifier: GPL-3.0-or-later
// The headless checker on real files: standard output, standard error and exit status.
#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run qcfc(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUIMBELO_BIN_DIR "/qcfc"), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString data(const char *name)
{
    return QStringLiteral(QUIMBELO_TEST_DATA "/") + QString::fromLatin1(name);
}

} // namespace

class TestQcfc : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void usage_data();
    void usage();
    void upload_data();
    void upload();
    void interruptStopsAtDeviceBoundary();
    void warnings();
};

void TestQcfc::check_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::newRow("verified") << QStringList{"check", data("example.qcf")} << 0
                              << "Analizando...\nVerificado... OK.\n";
    QTest::newRow("verified json")
        << QStringList{"check", "--json", data("example.qcf")} << 0
        << "{\"ok\": true, \"send\": {\"5\": [[0, 129, 7, 7, 9, 12, 0, 0]]}, "
           "\"receive\": {\"7\": [[0, 5, 5, 10, 100]], \"9\": [[7, 5, 10, 255, 255]]}, \"keys\": [5, 7, 9]}\n";
    QTest::newRow("byte-order mark, 9 before 10 in json")
        << QStringList{"check", "--json", data("bom-ten-after-nine.qcf")} << 0
        << "{\"ok\": true, \"send\": {\"10\": [[0, 2, 3, 3, 0, 0, 0, 0]]}, "
           "\"receive\": {\"9\": [[0, 10, 5, 255, 255]]}, \"keys\": [9, 10]}\n";
    QTest::newRow("rule error after CR LF")
        << QStringList{"check", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n");
    QTest::newRow("rule error json")
        << QStringList{"check", "--json", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("{\"ok\": false, \"error\": \"Error: ID destino debe estar entre 2 y 254. "
                             "En la línea. 3 \\\"5->t1:1\\\"\"}\n");
}

void TestQcfc::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    const Run run = qcfc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, QString());
}

void TestQcfc::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("missing file") << QStringList{"check", "/nonexistent/x.qcf"} << 2 << "/nonexistent/x.qcf";
    QTest::newRow("invalid UTF-8") << QStringList{"check", data("invalid-utf8.qcf")} << 2 << "invalid-utf8.qcf";
    QTest::newRow("no command") << QStringList{} << 2 << "check";
    QTest::newRow("unknown command") << QStringList{"verify", "x.qcf"} << 2 << "verify";
    QTest::newRow("no file") << QStringList{"check"} << 2 << "qcfc:";
    QTest::newRow("two files") << QStringList{"check", "a.qcf", "b.qcf"} << 2 << "qcfc:";
    QTest::newRow("unknown option") << QStringList{"check", "--xml", "a.qcf"} << 2 << "xml";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "";
    QTest::newRow("upload with --ip and --network")
        << QStringList{"upload", "--ip", "127.0.0.1", "--network", "127.0.0.", data("example.qcf")} << 2 << "--ip";
    QTest::newRow("upload bad prefix") << QStringList{"upload", "--network", "127.0.0", data("example.qcf")} << 2
                                       << "127.0.0";
    QTest::newRow("upload host name as --ip") << QStringList{"upload", "--ip", "localhost", data("example.qcf")} << 2
                                              << "localhost";
    QTest::newRow("upload missing file") << QStringList{"upload", "--dry-run", "/nonexistent/y.qcf"} << 2
                                         << "/nonexistent/y.qcf";
}

void TestQcfc::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, errorPart);
    const Run run = qcfc(arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), status == 0 ? 0 : 1);
}

void TestQcfc::upload_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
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
               "192.168.1.9 /receive 7 5 10 255 255\n192.168.1.9 /commit 0\n192.168.1.9 /endprog 0\n");
    QTest::newRow("dry run with the network of --ip")
        << QStringList{"upload", "--dry-run", "--ip", "10.0.0.5", data("bom-ten-after-nine.qcf")} << 0
        << verified + QString::fromUtf8(
               "\nSubiendo...\n\n9: 10.0.0.9\nrecibe: {9: [[0, 10, 5, 255, 255]]}\nrecibe: [0, 10, 5, 255, 255]\n"
               "\n10: 10.0.0.10\nenvía: {10: [[0, 2, 3, 3, 0, 0, 0, 0]]}\nenvía: [0, 2, 3, 3, 0, 0, 0, 0]\n"
               "\nSubido... OK.\n--- datagrams ---\n"
               "10.0.0.9 /initprog 0\n10.0.0.9 /receive 0 10 5 255 255\n10.0.0.9 /commit 0\n10.0.0.9 /endprog 0\n"
               "10.0.0.10 /initprog 0\n10.0.0.10 /send 0 2 3 3 0 0 0 0\n10.0.0.10 /commit 0\n10.0.0.10 /endprog 0\n");
    QTest::newRow("rule error sends nothing")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n");
    QTest::newRow("device 0 is reported, never success")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("device-zero.qcf")} << 1
        << verified + QString::fromUtf8(
               "\nSubiendo...\n\n0: 127.0.0.0\nError: dirección no válida 127.0.0.0.\n"
               "\n7: 127.0.0.7\nrecibe: {7: [[0, 0, 5, 255, 255]]}\nrecibe: [0, 0, 5, 255, 255]\n"
               "\nSubido con errores.\n--- datagrams ---\n"
               "127.0.0.7 /initprog 0\n127.0.0.7 /receive 0 0 5 255 255\n127.0.0.7 /commit 0\n127.0.0.7 /endprog 0\n");
}

void TestQcfc::upload()
{
    check();
}

// Sends real datagrams, to loopback only, with the real pacing. The addresses are not those
// the loopback upload test listens on, so the two may run at once.
void TestQcfc::interruptStopsAtDeviceBoundary()
{
    QProcess process;
    process.start(QStringLiteral(QUIMBELO_BIN_DIR "/qcfc"),
                  {"upload", "--network", "127.0.1.", data("example.qcf")});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    while (!out.contains("5: 127.0.1.5\n") && process.waitForReadyRead(10000))
        out += process.readAllStandardOutput();
    process.terminate();
    QVERIFY(process.waitForFinished(10000));
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(out.endsWith(QString::fromUtf8("envía: [0, 129, 7, 7, 9, 12, 0, 0]\n\nSubida cancelada.\n").toUtf8()),
             out.constData());
    QVERIFY(!out.contains("7: 127.0.1.7"));
}

void TestQcfc::warnings()
{
    const Run plain = qcfc({"check", data("routing.qcf")});
    const Run warned = qcfc({"check", "--warnings", data("routing.qcf")});
    QCOMPARE(warned.out, plain.out);
    QCOMPARE(warned.status, 0);
    QCOMPARE(plain.err, QString());
    QCOMPARE(warned.err,
             QString::fromUtf8("aviso: línea 2: ningún destino tiene una regla de recepción para t2 de 6, así que lo "
                               "enviado se pierde (falta una regla como 8<-t2:6@Vol)\n"
                               "aviso: línea 4: el dispositivo 5 no envía ax al dispositivo 7, así que esta regla nunca "
                               "se activa (falta una regla de envío como 5->ax:7)\n"));
}

QTEST_APPLESS_MAIN(TestQcfc)
#include "tst_qcfc.moc"
