// SPDX-License-Identifier: GPL-3.0-or-later
// What devices were last programmed with: which devices changed, which lost their rules,
// and the state file that carries it between runs of qcfc.
#include "upload/programmeddevices.h"
#include "language/verifier.h"

#include <QtTest>

namespace {

// Follows the memory of what each device was last programmed with: which devices a new text
// changes or drops, what failures erase, and how the state is written as JSON and read back. The
// usual path is to verify a text, make one report per device with allOk(), alter some states, hand
// both to remember() and ask what differs. allOk() keeps the order of the verifier's keylist, and
// tests that alter reports by position depend on it. Each test builds its own ProgrammedDevices;
// only the constant texts are shared.
std::vector<DeviceReport> allOk(const VerificationResult &verified, const QString &network)
{
    std::vector<DeviceReport> reports;
    for (int id : verified.keylist) {
        DeviceReport report;
        report.id = id;
        report.address = network + QString::number(id);
        report.state = DeviceState::Programmed;
        reports.push_back(report);
    }
    return reports;
}

const QString network = QStringLiteral("10.0.0.");
// Three devices with one record each: 5 sends, 7 and 9 receive. Positions in the reports are
// therefore 0 for device 5, 1 for 7 and 2 for 9.
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

class TestProgrammedDevices : public QObject
{
    Q_OBJECT
private slots:
    void changedAndRemoved();
    void failedDevicesAreForgotten();
    void stateFileRoundTrip();
    void largestStateHoldsEveryOutcome();
    void stateFiles_data();
    void stateFiles();
};

void TestProgrammedDevices::changedAndRemoved()
{
    ProgrammedDevices programmed;
    const VerificationResult first = Verifier::verify(example);
    // Nothing known yet: every device has changed.
    QCOMPARE(programmed.changed(first, network), std::vector<int>({5, 7, 9}));
    // From here on the three devices are known on 10.0.0. with the records of the first text.
    programmed.remember(first, allOk(first, network));
    QCOMPARE(programmed.changed(first, network), std::vector<int>());
    // Another network is other devices.
    QCOMPARE(programmed.changed(first, QStringLiteral("10.0.1.")), std::vector<int>({5, 7, 9}));

    // One mapping changed, device 9 removed, device 11 added.
    const VerificationResult second = Verifier::verify(
        QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,90]\n11<-ax:5@Onda1\n"));
    // Device 5 has the same line as before and is left out. Device 7 goes from 100 to 90, and 11
    // was never programmed. Device 9 is not listed, as the new text has nothing to send it.
    QCOMPARE(programmed.changed(second, network), std::vector<int>({7, 11}));
    // Removed means remembered on this network and absent from the new text.
    QCOMPARE(programmed.removed(second, network), std::vector<int>({9}));
    // Nothing was ever remembered on this other network, so nothing can have been removed from it.
    QCOMPARE(programmed.removed(second, QStringLiteral("10.0.1.")), std::vector<int>());
}

void TestProgrammedDevices::failedDevicesAreForgotten()
{
    ProgrammedDevices programmed;
    const VerificationResult verified = Verifier::verify(example);
    // All three are remembered first; otherwise there would be nothing for the failures to erase.
    programmed.remember(verified, allOk(verified, network));
    std::vector<DeviceReport> reports = allOk(verified, network);
    // Position 1 is device 7, and position 2 below is device 9.
    reports.at(1).state = DeviceState::Failed;
    reports.at(2).state = DeviceState::NotReached;
    programmed.remember(verified, reports);
    // The text is the same, yet 7 and 9 count as changed: after a failed or missing upload their
    // old records no longer vouch for what they hold. Device 5 stays known.
    QCOMPARE(programmed.changed(verified, network), std::vector<int>({7, 9}));
}

void TestProgrammedDevices::stateFileRoundTrip()
{
    ProgrammedDevices programmed;
    const VerificationResult verified = Verifier::verify(example);
    programmed.remember(verified, allOk(verified, network));
    const QByteArray json = programmed.toJson();
    // Blanks and order are compared literally, and the accented name must be written as UTF-8, not
    // as an escape.
    QVERIFY2(json.contains(QString::fromUtf8("\"10.0.0.5\": {\"envía\": [[0, 129, 7, 7, 9, 12, 0, 0]], \"recibe\": []}")
                               .toUtf8()),
             json.constData());
    ProgrammedDevices read;
    QString error;
    QVERIFY2(ProgrammedDevices::fromJson(json, &read, &error), qPrintable(error));
    // The state read back has to work as well as the original: nothing is pending for the same
    // text.
    QCOMPARE(read.changed(verified, network), std::vector<int>());
    // Writing what was read gives the same bytes, so nothing is lost or reordered on the way.
    QCOMPARE(read.toJson(), json);
}

// Whatever becomes of each device of an upload, the state left is what jsonAfter() says
// before it is kept, and no larger than largestJsonSize(), the room qcfc takes for it before
// the upload: here a state of an earlier text with longer records for device 7, and every
// outcome of three devices.
void TestProgrammedDevices::largestStateHoldsEveryOutcome()
{
    ProgrammedDevices before;
    // Chosen to differ from the example in several ways: device 7 has three records instead of
    // one, 9 is still unknown, and 12 is a device that the upload does not touch.
    const VerificationResult earlier = Verifier::verify(
        QStringLiteral("5->t1:7\n7<-t1:5@Vol[10,100]\n7<-t1:5@Onda1\n7<-t1:5@Frec2[3,90]\n12<-t1:5@Play\n"));
    before.remember(earlier, allOk(earlier, network));
    const VerificationResult verified = Verifier::verify(example);
    // Computed once, before any outcome is known, and then held against all of them.
    const qint64 largest = before.largestJsonSize(verified, network, verified.keylist);
    // Programmed comes first, so combination 0 is the upload in which everything succeeds.
    const DeviceState outcomes[] = {DeviceState::Programmed, DeviceState::Failed, DeviceState::NotReached};
    // Three devices with three outcomes each give 3 * 3 * 3 = 27 combinations.
    for (int combination = 0; combination < 27; ++combination) {
        std::vector<DeviceReport> reports = allOk(verified, network);
        // The digits of the combination in base 3 choose the outcomes. For 5 they are 2, 1, 0:
        // device 5 not reached, 7 failed, 9 programmed.
        for (int i = 0, rest = combination; i < 3; ++i, rest /= 3)
            reports.at(size_t(i)).state = outcomes[rest % 3];
        // A copy, so that each combination starts from the same earlier state.
        ProgrammedDevices after = before;
        after.remember(verified, reports);
        // jsonAfter() foretells the text without changing "before"; remember() then really makes
        // the change on the copy.
        QCOMPARE(before.jsonAfter(verified, reports), after.toJson());
        QVERIFY2(after.toJson().size() <= largest, qPrintable(QString::number(combination)));
        // When every device succeeds the limit is met exactly, which shows that it is not just a
        // generous guess.
        if (combination == 0)
            QCOMPARE(after.toJson().size(), largest);
    }
}

namespace {

// Wraps a value for "dispositivos" in a correct header, so that a row using it can be wrong only
// in its devices. The brace added at the end closes the outer object, not the one passed in.
QByteArray state(const char *devices)
{
    return QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, \"dispositivos\": ") + devices + "}";
}

} // namespace

// Only the exact shape toJson() writes is read; anything else is refused with the reason.
void TestProgrammedDevices::stateFiles_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason"); // empty: read
    // The literal is split before the "a" because that letter is also a hexadecimal digit, and the
    // escape before it would swallow it.
    const char *device = "{\"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 10, 100]]}";
    QTest::newRow("one device") << state(QByteArray("{\"10.0.0.7\": ") + device + "}") << "";
    // The escapes stand for "o" and "í". Names are compared after decoding, so this is the same
    // file as one written plainly.
    QTest::newRow("names written with escapes") << QByteArray("{\"formato\": \"quimbelo-estado\", \"versi\\u006fn\": 1, "
                                                              "\"dispositivos\": {\"10.0.0.5\": {\"env\\u00eda\": [], "
                                                              "\"recibe\": []}}}")
                                                << "";
    QTest::newRow("error_not JSON") << QByteArray("5->t1:7\n") << "no es JSON";
    QTest::newRow("error_cut short in a name") << QByteArray("{\"formato\": \"quim") << "no es JSON";
    // The text ends right after a backslash, where a scanner that skips the escaped character
    // would step past the end.
    QTest::newRow("error_closed more than opened") << QByteArray("}]{\"a\\") << "no es JSON";
    // This is valid JSON, so the reason given has to be another one than for broken text.
    QTest::newRow("error_an array") << QByteArray("[]") << "no es un objeto JSON";
    QTest::newRow("error_another format") << QByteArray("{\"formato\": \"otro\", \"version\": 1, \"dispositivos\": {}}")
                                          << "\"formato\" debe ser \"quimbelo-estado\"";
    QTest::newRow("error_later version")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 2, \"dispositivos\": {}}") << "\"version\" debe ser 1";
    QTest::newRow("error_version as text")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": \"1\", \"dispositivos\": {}}")
        << "\"version\" debe ser 1";
    // The two shapes that used to pass as an empty state, reprogramming everything.
    QTest::newRow("error_devices an array") << state("[]") << "\"dispositivos\" debe ser un objeto";
    QTest::newRow("error_devices missing") << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1}")
                                           << "\"dispositivos\" debe ser un objeto";
    QTest::newRow("error_a member more") << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, "
                                                       "\"dispositivos\": {}, \"notas\": 1}")
                                         << "miembro desconocido «notas»";
    QTest::newRow("error_a member without a name")
        << QByteArray("{\"formato\": \"quimbelo-estado\", \"version\": 1, \"dispositivos\": {}, \"\": 1}")
        << "miembro desconocido «»";
    // A QJsonObject holds one value per name, so a repetition can no longer be seen once the text
    // is in one. It has to be found in the text itself.
    QTest::newRow("error_device given twice")
        << state(QByteArray("{\"10.0.0.7\": ") + device + ", \"10.0.0.7\": " + device + "}")
        << "«10.0.0.7» aparece dos veces";
    // The escape stands for "7": names have to be decoded before they are compared, or the
    // repetition would pass.
    QTest::newRow("error_device given twice, once with an escape")
        << state(QByteArray("{\"10.0.0.7\": ") + device + ", \"10.0.0.\\u0037\": " + device + "}")
        << "«10.0.0.7» aparece dos veces";
    // This object also lacks all the required members, but the repetition is what gets reported.
    QTest::newRow("error_an empty name given twice")
        << QByteArray("{\"\": 1, \"\": 2}") << "«» aparece dos veces";
    QTest::newRow("error_records given twice")
        << state("{\"10.0.0.7\": {\"recibe\": [], \"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 10, 100]]}}")
        << "«recibe» aparece dos veces";
    QTest::newRow("error_address not dotted decimal")
        << state(QByteArray("{\"010.0.0.5\": ") + device + "}") << "«010.0.0.5» no es la dirección de un dispositivo";
    QTest::newRow("error_address of a network")
        << state(QByteArray("{\"10.0.0.0\": ") + device + "}") << "no es la dirección de un dispositivo";
    // Well formed and with a valid ID, but on a network that prefixProblem() would refuse as well.
    QTest::newRow("error_address on a reserved network")
        << state(QByteArray("{\"240.0.0.5\": ") + device + "}") << "no es la dirección de un dispositivo";
    QTest::newRow("error_device not an object") << state("{\"10.0.0.5\": [[], []]}") << "debe tener";
    QTest::newRow("error_device without its receive records")
        << state("{\"10.0.0.5\": {\"env\xc3\xad" "a\": []}}") << "debe tener";
    QTest::newRow("error_device with a member more")
        << state("{\"10.0.0.5\": {\"env\xc3\xad" "a\": [], \"recibe\": [], \"nota\": 1}}") << "debe tener";
    // A send record has 8 numbers and a receive record 5; the message names the length expected.
    QTest::newRow("error_record too short")
        << state("{\"10.0.0.5\": {\"env\xc3\xad" "a\": [[0, 1]], \"recibe\": []}}") << "8 números enteros";
    QTest::newRow("error_number not whole")
        << state("{\"10.0.0.5\": {\"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 1.5, 2]]}}") << "5 números enteros";
    // clang-format on
}

void TestProgrammedDevices::stateFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    ProgrammedDevices read;
    QString error;
    QCOMPARE(ProgrammedDevices::fromJson(json, &read, &error), reason.isEmpty());
    // For an accepted row the reason is empty and this always holds; the line above is what checks
    // it.
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Both accepted files name a device, so an empty state would mean that it was silently
    // dropped.
    if (reason.isEmpty())
        QVERIFY(!read.isEmpty());
}

QTEST_APPLESS_MAIN(TestProgrammedDevices)
#include "tst_programmeddevices.moc"
