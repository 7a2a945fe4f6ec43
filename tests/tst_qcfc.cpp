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

QTEST_APPLESS_MAIN(TestQcfc)
#include "tst_qcfc.moc"
