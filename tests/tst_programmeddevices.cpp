// SPDX-License-Identifier: GPL-3.0-or-later
// What devices were last programmed with: which devices changed, which lost their rules,
// and the state file that carries it between runs of qcfc.
#include "programmeddevices.h"
#include "verifier.h"

#include <QtTest>

namespace {

std::vector<DeviceReport> allOk(const VerificationResult &verified, const QString &network)
{
    std::vector<DeviceReport> reports;
    for (int id : verified.keylist) {
        DeviceReport report;
        report.id = id;
        report.address = network + QString::number(id);
        report.outcome = DeviceReport::Outcome::Ok;
        reports.push_back(report);
    }
    return reports;
}

const QString network = QStringLiteral("10.0.0.");
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

class TestProgrammedDevices : public QObject
{
    Q_OBJECT
private slots:
    void changedAndRemoved();
    void failedDevicesAreForgotten();
    void stateFileRoundTrip();
    void badStateFiles_data();
    void badStateFiles();
};

void TestProgrammedDevices::changedAndRemoved()
{
    ProgrammedDevices programmed;
    const VerificationResult first = Verifier::verify(example);
    // Nothing known yet: every device has changed.
    QCOMPARE(programmed.changed(first, network), std::vector<int>({5, 7, 9}));
    programmed.remember(first, allOk(first, network));
    QCOMPARE(programmed.changed(first, network), std::vector<int>());
    // Another network is other devices.
    QCOMPARE(programmed.changed(first, QStringLiteral("10.0.1.")), std::vector<int>({5, 7, 9}));

    // One mapping changed, device 9 removed, device 11 added.
    const VerificationResult second =
        Verifier::verify(QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,90]\n11<-ax:5@Onda1\n"));
    QCOMPARE(programmed.changed(second, network), std::vector<int>({7, 11}));
    QCOMPARE(programmed.removed(second, network), std::vector<int>({9}));
    QCOMPARE(programmed.removed(second, QStringLiteral("10.0.1.")), std::vector<int>());
}

void TestProgrammedDevices::failedDevicesAreForgotten()
{
    ProgrammedDevices programmed;
    const VerificationResult verified = Verifier::verify(example);
    programmed.remember(verified, allOk(verified, network));
    std::vector<DeviceReport> reports = allOk(verified, network);
    reports.at(1).outcome = DeviceReport::Outcome::Failed;
    reports.at(2).outcome = DeviceReport::Outcome::NotReached;
    programmed.remember(verified, reports);
    QCOMPARE(programmed.changed(verified, network), std::vector<int>({7, 9}));
}

void TestProgrammedDevices::stateFileRoundTrip()
{
    ProgrammedDevices programmed;
    const VerificationResult verified = Verifier::verify(example);
    programmed.remember(verified, allOk(verified, network));
    const QByteArray json = programmed.toJson();
    QVERIFY2(json.contains(QString::fromUtf8("\"10.0.0.5\": {\"envía\": [[0, 129, 7, 7, 9, 12, 0, 0]], \"recibe\": []}")
                               .toUtf8()),
             json.constData());
    ProgrammedDevices read;
    QString error;
    QVERIFY2(ProgrammedDevices::fromJson(json, &read, &error), qPrintable(error));
    QCOMPARE(read.changed(verified, network), std::vector<int>());
    QCOMPARE(read.toJson(), json);
}

void TestProgrammedDevices::badStateFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("5->t1:7\n");
    QTest::newRow("another format") << QByteArray("{\"formato\": \"otro\", \"version\": 1, \"dispositivos\": {}}");
    QTest::newRow("later version") << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 2, \"dispositivos\": {}}");
    QTest::newRow("address not dotted decimal")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, \"dispositivos\": "
                      "{\"010.0.0.5\": {\"env\xc3\xad" "a\": [], \"recibe\": []}}}");
    QTest::newRow("record too short")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, \"dispositivos\": "
                      "{\"10.0.0.5\": {\"env\xc3\xad" "a\": [[0, 1]], \"recibe\": []}}}");
    QTest::newRow("number not whole")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, \"dispositivos\": "
                      "{\"10.0.0.5\": {\"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 1.5, 2]]}}}");
}

void TestProgrammedDevices::badStateFiles()
{
    QFETCH(QByteArray, json);
    ProgrammedDevices read;
    QString error;
    QVERIFY(!ProgrammedDevices::fromJson(json, &read, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_APPLESS_MAIN(TestProgrammedDevices)
#include "tst_programmeddevices.moc"
