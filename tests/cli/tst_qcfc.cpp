// SPDX-License-Identifier: GPL-3.0-or-later
// The headless checker on real files: standard output, standard error and exit status.
#include "faultcases.h"
#include "installationtext.h"

#include "base/version.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one finished process left behind: its exit status and both output streams in full. The
// tests compare these values exactly or search them for a part.
struct Run
{
    // Stays -1 when the process did not end normally. An exit status on Unix runs from 0 to 255,
    // so a crash cannot be mistaken for any status a test expects.
    int status = -1;
    // Decoded from UTF-8, as the expected texts are, so accented Spanish messages compare
    // character by character.
    QString out;
    QString err;
};

// The build supplies the folder as a string literal, which the compiler joins with the name.
// mapProgramMissing also copies the program from here.
const QString program = QStringLiteral(QUIMBELO_BIN_DIR "/qcfc");

// Collects the result of a process that the caller has already started. It returns only output
// that has not been read yet, and the QProcess can be started again afterwards, as
// mapProgramMissing does.
Run finished(QProcess &process)
{
    // While it waits, QProcess keeps draining both pipes, so a program that writes more than a
    // pipe holds does not block before its end.
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Creates the file or replaces what it held, so rows of one test can reuse a name. It returns void
// because QVERIFY and QCOMPARE expand to a plain return: a failure is recorded and leaves this
// helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // A local object: its destructor flushes and closes the file before the helper returns, so the
    // program started next reads all the bytes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Runs the program without a shell, so each argument arrives exactly as written: the prefix with a
// leading blank in usage_data stays one argument, blank included.
Run qcfc(const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return finished(process);
}

// A shell command line run by bash, with the program as $0 and the arguments after it.
Run shell(const QString &script, const QStringList &arguments = {})
{
    QProcess process;
    // After -c and the script, bash takes the next argument as $0 and the following ones as $1, $2
    // and so on. Paths therefore reach the script as parameters and need no quoting inside its
    // text. It has to be bash and not any sh, because one script reads PIPESTATUS, a bash array.
    process.start(QStringLiteral("bash"), QStringList{"-c", script, program} + arguments);
    return finished(process);
}

// The same, in a network namespace of its own that holds only a loopback interface, so
// nothing can leave the machine. Empty when namespaces cannot be made here.
std::optional<Run> isolated(const QString &script, const QStringList &arguments = {})
{
    // A trial run that does nothing but make the namespace. It fails without the privilege, and
    // also when unshare is not installed; the empty result lets the caller skip its test instead
    // of failing it.
    if (shell(QStringLiteral("unshare -n true")).status != 0)
        return std::nullopt;
    QProcess process;
    // A new network namespace starts with its loopback interface down, which is why the scripts
    // given to this helper begin by bringing lo up.
    process.start(QStringLiteral("unshare"), QStringList{"-n", "bash", "-c", script, program} + arguments);
    return finished(process);
}

// What a running program writes on channel until marker appears, or until 10 s pass
// without a word.
QByteArray readUntil(QProcess &process, QProcess::ProcessChannel channel, const char *marker)
{
    // From here the waiting and readAll below concern this channel alone. What arrives on the
    // other one stays buffered in the process, and a later readAllStandardOutput or
    // readAllStandardError still finds it.
    process.setReadChannel(channel);
    QByteArray read;
    // The marker is sought in everything read so far, so one that arrives split over two pieces is
    // found. The 10 s begin anew with each piece. The result may run past the marker, or lack it
    // if the program fell silent or ended.
    while (!read.contains(marker) && process.waitForReadyRead(10000))
        read += process.readAll();
    return read;
}

// Uploads rules to 127.0.1.x with the real pacing and sends SIGTERM as soon as device 5's
// transcript begins; the whole standard output once the program has ended.
QByteArray terminatedDuringDevice5(QProcess &process, const QString &rules)
{
    // There is no --dry-run here, so datagrams really go out. The process belongs to the caller,
    // which reads its exit code and standard error after this returns.
    process.start(program, {"upload", "--network", "127.0.1.", rules});
    if (!process.waitForStarted())
        return {};
    // What is read here is gone from the process's buffer, so it has to be kept and joined with
    // the rest below to give the whole transcript, each byte once.
    QByteArray out = readUntil(process, QProcess::StandardOutput, "5: 127.0.1.5\n");
    process.terminate();
    process.waitForFinished(20000);
    return out + process.readAllStandardOutput();
}

// The path of a file in the test data folder, which the build gives as a string literal.
QString data(const char *name)
{
    return QStringLiteral(QUIMBELO_TEST_DATA "/") + QString::fromLatin1(name);
}

} // namespace

// Each private slot is one test, run in the order declared. A slot whose name ends in _data is not
// a test itself: it fills the table of rows for the slot of the same name, which then runs once
// per row and reads its values with QFETCH.
class TestQcfc : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void jsonNamesEachError_data();
    void jsonNamesEachError();
    void usage_data();
    void usage();
    void upload_data();
    void upload();
    void uploadJson();
    void refusedDatagramsNameTheReason();
    void noLocalNetwork();
    void interruptFinishesTheDevice();
    void secondInterruptStopsAtOnce();
    void failedOutputIsAnError_data();
    void failedOutputIsAnError();
    void chosenDevices_data();
    void chosenDevices();
    void changedDevicesWithAStateFile();
    void stateFileOfAnotherShape_data();
    void stateFileOfAnotherShape();
    void unwritableStateSendsNothing();
    void stateNotSavedAfterAllNamesTheDevices();
    void cancelDuringTheLastDevice();
    void outputOverTheRulesIsRefused_data();
    void outputOverTheRulesIsRefused();
    void parallelGivesTheSameTranscript();
    void warnings();
    void refusesWhatIsNoDocument();
    void terminalSeesControlCharactersEscaped();
    void map_data();
    void map();
    void mapToAFile();
    void mapOfADenseInstallation();
    void mapProgramMissing();

private:
    // Shared by the tests and their rows, and deleted with its contents when the test object goes.
    // What one test leaves is still there for the next, so each test uses file names of its own.
    QTemporaryDir m_dir;
};

// Each row gives the whole expected standard output. The JSON rows are compared as text, so the
// order of members and the blanks between them count too.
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
    // Sorted as text, "10" would come before "9". The keys are expected as [9, 10], in numeric
    // order, and the byte-order mark must not become part of the first rule.
    QTest::newRow("byte-order mark, 9 before 10 in json")
        << QStringList{"check", "--json", data("bom-ten-after-nine.qcf")} << 0
        << "{\"ok\": true, \"send\": {\"10\": [[0, 2, 3, 3, 0, 0, 0, 0]]}, "
           "\"receive\": {\"9\": [[0, 10, 5, 255, 255]]}, \"keys\": [9, 10]}\n";
    // The quoted line ends at its last visible character: the CR of the line ending must not show
    // up before the closing quote.
    QTest::newRow("rule error after CR LF")
        << QStringList{"check", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n");
    // Lines and columns count from 1. In "5->t1:1" the wrong destination is the seventh character,
    // after 5, -, >, t, 1 and the colon, hence column 7.
    QTest::newRow("rule error json has the line, column, code and hint")
        << QStringList{"check", "--json", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("{\"ok\": false, \"error\": \"Error: ID destino debe estar entre 2 y 254. "
                             "En la línea. 3 \\\"5->t1:1\\\"\", \"line\": 3, "
                             "\"column\": 7, \"code\": \"destination-range\", "
                             "\"hint\": \"1 queda fuera: los destinos van del 2 al 254.\"}\n");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "qcfc " QUIMBELO_VERSION "\n";
}

void TestQcfc::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    const Run run = qcfc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    // Holds for the rows with a rule error as well: check reports those on standard output with
    // status 1 and leaves standard error empty.
    QCOMPARE(run.err, QString());
}

void TestQcfc::jsonNamesEachError_data()
{
    // Declares the columns "code" and "line" and adds the shared rows, so it has to come before
    // the row added below. The language server's test fills its rows with the same function, which
    // holds both programs to the same codes.
    addFaultRows();
    // An ideographic space is trimmed off the destinations: three bytes, one character.
    QTest::newRow("column in characters") << "destination-range" << QString::fromUtf8("5->t1:\u3000[[300]]");
}

// Each kind of error in --json: the console's sentence, its code, and its line and column
// (characters from 1) on the part of the line it is about.
void TestQcfc::jsonNamesEachError()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    // Takes the [[ ]] marks out of the line and keeps where the marked part begins. The text
    // without marks is what the program reads.
    const Annotated marked(line);
    const QString path = m_dir.filePath(QStringLiteral("fallo.qcf"));
    // A marked line goes second, after a comment, so a reported line number of 2 shows that lines
    // are counted and not assumed. A row without a mark is about the document as a whole: it
    // writes an empty file.
    writeFile(path, marked.isMarked() ? "# primera\n" + marked.text.toUtf8() + '\n' : QByteArray());
    // The same file is checked twice, for people and as JSON, so that the two reports can be held
    // against each other.
    const Run console = qcfc({"check", path});
    const Run run = qcfc({"check", "--json", path});
    QCOMPARE(run.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json.value("ok"), QJsonValue(false));
    QCOMPARE(json.value("code").toString(), code);
    // The console prints the opening line, the error sentence and nothing more. Putting it
    // together again from the JSON proves that both outputs carry the same sentence.
    QCOMPARE(QStringLiteral("Analizando...\n") + json.value("error").toString() + '\n', console.out);
    if (marked.isMarked()) {
        QCOMPARE(json.value("line").toInt(), 2);
        // marked.start counts from 0 and the JSON from 1. In the row with the ideographic space,
        // six characters and that space come before 300, so start is 7 and the column 8; counted
        // in UTF-8 bytes it would be 10.
        QCOMPARE(json.value("column").toInt(), marked.start + 1);
    } else {
        // With no line to blame, the members are left out altogether instead of being given as 0
        // or null.
        QVERIFY(!json.contains("line"));
        QVERIFY(!json.contains("column"));
    }
}

// Wrong command lines and unreadable files. errorPart is a piece that the message on standard
// error must contain, in most rows the argument at fault.
void TestQcfc::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("errorPart");
    // A valid rules file, so that in the rows using it only the other arguments can be the reason
    // for the refusal.
    const QString example = data("example.qcf");
    QTest::newRow("missing file") << QStringList{"check", "/nonexistent/x.qcf"} << "/nonexistent/x.qcf";
    QTest::newRow("invalid UTF-8") << QStringList{"check", data("invalid-utf8.qcf")} << "invalid-utf8.qcf";
    QTest::newRow("no command") << QStringList{} << "check";
    QTest::newRow("unknown command") << QStringList{"verify", "x.qcf"} << "verify";
    QTest::newRow("no file") << QStringList{"check"} << "qcfc:";
    QTest::newRow("two files") << QStringList{"check", "a.qcf", "b.qcf"} << "qcfc:";
    QTest::newRow("unknown option") << QStringList{"check", "--xml", "a.qcf"} << "xml";
    QTest::newRow("upload with --ip and --network")
        << QStringList{"upload", "--ip", "127.0.0.1", "--network", "127.0.0.", example} << "--ip";
    QTest::newRow("upload missing file") << QStringList{"upload", "--dry-run", "/nonexistent/y.qcf"}
                                         << "/nonexistent/y.qcf";
    // Prefixes and addresses are canonical dotted decimal, and name networks of devices.
    const QList<QPair<const char *, const char *>> prefixes = {
        {"three octets without dot", "127.0.0"}, {"octal", "010.99.0."}, {"hex", "0x0a.99.0."},
        {"leading blank", " 10.99.0."}, {"octet 256", "10.256.0."}, {"multicast", "224.0.0."},
        {"multicast 239", "239.255.0."}, {"reserved 240", "240.1.2."}, {"reserved 254", "254.1.2."},
        {"network 0", "0.0.0."}, {"broadcast", "255.255.255."},
    };
    // The name of each row is built from the first of the pair, such as "prefix octal". With
    // --dry-run, nothing would be sent even if a prefix were accepted by mistake.
    for (const auto &prefix : prefixes)
        QTest::addRow("prefix %s", prefix.first) << QStringList{"upload", "--dry-run", "--network", prefix.second, example}
                                                 << prefix.second;
    QTest::newRow("ip of three octets") << QStringList{"upload", "--dry-run", "--ip", "10.99.0", example} << "10.99.0";
    QTest::newRow("ip with leading zero") << QStringList{"upload", "--dry-run", "--ip", "127.000.0.1", example}
                                          << "127.000.0.1";
    // Well-formed, but from a block reserved for documentation, so no machine running the tests
    // should have it. The refusal has to come from comparing it with this host's own addresses.
    QTest::newRow("ip not of this host") << QStringList{"upload", "--dry-run", "--ip", "192.0.2.77", example}
                                         << "no es una dirección de este equipo";
    QTest::newRow("host name as --ip") << QStringList{"upload", "--ip", "localhost", example} << "localhost";
    // Quoted values are cut: the message stays readable (the bound below).
    const QString huge = QString(5000, QLatin1Char('7'));
    // The expected part has the digits, the ellipsis and the closing quote mark together: the
    // value is cut inside its quotes and the quotes are still closed.
    QTest::newRow("a 5,000-character network") << QStringList{"upload", "--dry-run", "--network", huge, example}
                                               << QString::fromUtf8("777…»");
    QTest::newRow("a 5,000-character option") << QStringList{"check", "--" + huge, example}
                                              << QString::fromUtf8("opción desconocida: «777");
    QTest::newRow("a 5,000-character device list")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", "--device", huge, example}
        << QString::fromUtf8("777…»");
    QTest::newRow("a 5,000-character command") << QStringList{huge, example} << QString::fromUtf8("777…");
}

void TestQcfc::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errorPart);
    const Run run = qcfc(arguments);
    // Status 2 is for a wrong command line or a file that cannot be used. A rule error in a
    // readable file gives 1, so scripts can tell the two apart.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
    // One newline means the message is a single line, with no usage text after it.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // Gives the cut a measure: the 5,000-character rows would go far past 400 if the value were
    // quoted whole.
    QVERIFY2(run.err.size() < 400, qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

// The table covers three endings: 0 when every device was programmed, 1 when the rules are wrong
// and 3 when some device was left out. With --dry-run the datagrams are listed after the
// transcript instead of being sent.
void TestQcfc::upload_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString verified = "Analizando...\nVerificado... OK.\n";
    // Devices come in ascending order, and each takes /initprog, one datagram per row of its
    // rules, /commit and /endprog. The three devices of the example have one row each, so 3 times
    // 4 gives the 12 datagrams listed.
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
    // The output stops at the error: there is not even the heading of the datagrams, because the
    // upload never begins.
    QTest::newRow("rule error sends nothing")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n")
        << "";
    // A device number goes in as the last octet, and 0 there names no device. It is reported and
    // passed over, device 7 is still programmed, and the status becomes 3.
    QTest::newRow("device 0 is reported, never success")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", data("device-zero.qcf")} << 3
        << verified + QString::fromUtf8(
               "\nSubiendo...\n\n0: 127.0.0.0\nError: dirección no válida 127.0.0.0.\n"
               "\n7: 127.0.0.7\nrecibe: {7: [[0, 0, 5, 255, 255]]}\nrecibe: [0, 0, 5, 255, 255]\n"
               "\nDispositivos sin programar:\n  0 (127.0.0.0): dirección no válida; no se le envió nada\n"
               "\nSubido con errores.\n--- datagrams ---\n"
               "127.0.0.7 /initprog 0\n127.0.0.7 /receive 0 0 5 255 255\n127.0.0.7 /commit 0\n127.0.0.7 /endprog 0\n")
        << "";
}

void TestQcfc::upload()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = qcfc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err);
}

void TestQcfc::uploadJson()
{
    const Run run = qcfc({"upload", "--json", "--dry-run", "--network", "127.0.0.", data("device-zero.qcf")});
    QCOMPARE(run.status, 3);
    // Device 7 counts four messages, the four datagrams at the end. Device 0 has none and gives
    // its reason. "ok" is false although one device succeeded, in step with status 3.
    QCOMPARE(run.out,
             QString::fromUtf8("{\"ok\": false, \"outcome\": \"errors\", \"network\": \"127.0.0.\", \"devices\": ["
                               "{\"id\": 0, \"address\": \"127.0.0.0\", \"messages\": 0, \"outcome\": \"invalid-address\", "
                               "\"reason\": \"dirección no válida\"}, "
                               "{\"id\": 7, \"address\": \"127.0.0.7\", \"messages\": 4, \"outcome\": \"ok\"}], "
                               "\"datagrams\": [\"127.0.0.7 /initprog 0\", \"127.0.0.7 /receive 0 0 5 255 255\", "
                               "\"127.0.0.7 /commit 0\", \"127.0.0.7 /endprog 0\"]}\n"));
    // The comparison above is of text; this also proves that a JSON parser accepts that text.
    QVERIFY(QJsonDocument::fromJson(run.out.toUtf8()).isObject());

    // No --dry-run is needed here: the rule error ends the run before there is anything to send.
    const Run error = qcfc({"upload", "--json", "--network", "127.0.0.", data("crlf-range-error.qcf")});
    QCOMPARE(error.status, 1);
    QCOMPARE(QJsonDocument::fromJson(error.out.toUtf8()).object().value("line").toInt(), 3);
}

// In a namespace of its own the test sets the routes; no datagram can leave the machine.
void TestQcfc::refusedDatagramsNameTheReason()
{
    // The prohibited route makes the system refuse each datagram with "permission denied". If that
    // upload succeeded all the same, exit 99 would end the script and fail the last check.
    // Otherwise the echo prints the upload's status, and the second upload, whose network has no
    // route, gives the script its own.
    const std::optional<Run> run = isolated(
        "ip link set lo up && ip route add prohibit 10.98.0.0/24 && \"$0\" upload --network 10.98.0. \"$1\" && exit 99;"
        "echo \"status $?\"; \"$0\" upload --json --network 10.99.0. \"$1\"",
        {data("example.qcf")});
    if (!run)
        QSKIP("skipped: needs root (network namespaces)");
    // Device 7's heading follows straight after device 5's error: one refused device does not end
    // the upload, and no row of device 5 is shown as sent.
    QVERIFY2(run->out.contains(QString::fromUtf8("\n5: 10.98.0.5\nError: no se pudo enviar a 10.98.0.5: permiso "
                                                 "denegado.\n\n7: 10.98.0.7\n")),
             qPrintable(run->out));
    QVERIFY(run->out.contains(QString::fromUtf8("  9 (10.98.0.9): falló: permiso denegado\n\nSubido con errores.\n"
                                                "status 3\n")));
    // No route at all: the other reason, in the JSON too.
    QVERIFY2(run->out.contains(QString::fromUtf8("{\"id\": 5, \"address\": \"10.99.0.5\", \"messages\": 0, "
                                                 "\"outcome\": \"failed\", \"reason\": \"la red no es accesible\"}")),
             qPrintable(run->out));
    // The status of the script's last command, the JSON upload; the first upload's 3 is checked
    // above in the echoed line.
    QCOMPARE(run->status, 3);
}

void TestQcfc::noLocalNetwork()
{
    // With neither --network nor --ip the program has to find a local network itself, and loopback
    // alone does not count as one. A dry run needs a network too, since the addresses it lists are
    // made from it.
    const std::optional<Run> run = isolated("ip link set lo up; \"$0\" upload --dry-run \"$1\"", {data("example.qcf")});
    if (!run)
        QSKIP("skipped: needs root (network namespaces)");
    // A status of its own, apart from wrong arguments (2) and devices that failed (3). The rules
    // are verified first, so the output still says they are right.
    QCOMPARE(run->status, 4);
    QCOMPARE(run->out, QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"
                                      "--- datagrams ---\n"));
}

// Real datagrams to loopback, with the real pacing. Device 5 takes 3.75 s, so the signal,
// sent as soon as its transcript begins, always lands while it is being programmed, whatever
// its message or pause; the sequence tests cover every moment with a hand-moved clock.
void TestQcfc::interruptFinishesTheDevice()
{
    QProcess process;
    const QByteArray out = terminatedDuringDevice5(process, data("long-device.qcf"));
    // 130 is the shell's usual 128 + 2 for a program ended by SIGINT. terminate() sends SIGTERM,
    // which by the same sum would be 143; the program ends with 130 for either signal.
    QCOMPARE(process.exitCode(), 130);
    // The row beginning with 8 belongs to device 5 and is shown before the closing summary, so the
    // device was completed after the signal. Device 7 is then named as not reached.
    QVERIFY2(out.endsWith(QString::fromUtf8("envía: [8, 0, 7, 7, 0, 0, 0, 0]\n\nDispositivos sin programar:\n"
                                            "  7 (127.0.1.7): no alcanzado: subida cancelada\n\nSubida cancelada.\n")
                              .toUtf8()),
             out.constData());
    // Searches for the heading form, number and colon. The summary writes "7 (" instead, so it
    // does not match.
    QVERIFY(!out.contains("7: 127.0.1.7"));
    QVERIFY(process.readAllStandardError().contains("Cancelando..."));
}

void TestQcfc::secondInterruptStopsAtOnce()
{
    QProcess process;
    // The same rules and pacing as in the test before, but started here because this test has to
    // act between two signals.
    process.start(program, {"upload", "--network", "127.0.1.", data("long-device.qcf")});
    QVERIFY(process.waitForStarted());
    QByteArray out = readUntil(process, QProcess::StandardOutput, "5: 127.0.1.5\n");
    // Two signals of one kind sent at once may merge into one: the second waits for the first.
    ::kill(pid_t(process.processId()), SIGINT);
    // Waits for the program to say it has taken the first signal. The text itself is not needed,
    // so the result is dropped.
    readUntil(process, QProcess::StandardError, "Cancelando...");
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(20000));
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 130);
    QVERIFY2(out.contains(QString::fromUtf8("Aviso: el dispositivo 5 quedó a medio programar").toUtf8()), out.constData());
    // Device 5 itself is now among the devices without programming, whereas after a single signal
    // only device 7 was.
    QVERIFY(out.contains("  5 (127.0.1.5): ") && out.endsWith("\nSubida cancelada.\n"));
    // This row closes device 5's transcript after a single signal. Its absence shows that the
    // second signal cut the device short.
    QVERIFY(!out.contains("envía: [8, 0, 7, 7"));
}

// In the scripts $1 is the example, $2 the large file and $3 the rules that give warnings, in the
// order failedOutputIsAnError passes them. Every write to /dev/full fails as if the disk were
// full.
void TestQcfc::failedOutputIsAnError_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    const QString full = QString::fromUtf8("qcfc: no se pudo escribir la salida: no queda espacio en el dispositivo\n");
    QTest::newRow("check to /dev/full") << "\"$0\" check \"$1\" > /dev/full" << 2 << full;
    QTest::newRow("json to /dev/full") << "\"$0\" check --json \"$1\" > /dev/full" << 2 << full;
    QTest::newRow("upload to /dev/full") << "\"$0\" upload --dry-run --network 127.0.0. \"$1\" > /dev/full" << 2 << full;
    QTest::newRow("help to /dev/full") << "\"$0\" --help > /dev/full" << 2 << full;
    // A closed pipe ends quietly, whether or not SIGPIPE is ignored.
    QTest::newRow("warnings to a full standard error")
        << "\"$0\" check --warnings \"$3\" 2> /dev/full" << 2 << "";
    // A signal ignored by trap stays ignored in the programs bash starts, so writing to the closed
    // pipe returns an error instead of killing qcfc. PIPESTATUS[0] is qcfc's own status; without
    // it the line would end with that of true.
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << "trap '' PIPE; \"$0\" check --json \"$2\" | true; exit ${PIPESTATUS[0]}" << 2 << "";
}

void TestQcfc::failedOutputIsAnError()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Far more than a pipe holds, so the reader is surely gone before the writing ends.
    const QString big = m_dir.filePath("grande.qcf");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Both numbers stay from 2 to 251, inside the range allowed for destinations: i = 0 writes
    // 2->t1,ax:3,9-12 and i = 249 writes 251->t1,ax:2,9-12.
    for (int i = 0; i < 20000; ++i)
        file.write(QStringLiteral("%1->t1,ax:%2,9-12\n").arg(2 + i % 250).arg(2 + (i + 1) % 250).toUtf8());
    // The object lives until the end of the test, so it has to be closed here for the last
    // buffered lines to be in the file when the shell runs.
    file.close();
    const Run run = shell(script, {data("example.qcf"), big, data("routing.qcf")});
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err);
}

namespace {

// The device headers of a transcript, "5: 127.0.0.5" and the like.
QStringList deviceHeaders(const QString &out)
{
    QStringList headers;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        // Needs digits, a colon and a blank at the very start of a line. Lines of the datagram
        // list have a dot after the first digits and those of the final summary are indented, so
        // neither is taken for a heading.
        if (QRegularExpression(QStringLiteral("^\\d+: ")).match(line).hasMatch())
            headers.append(line);
    }
    return headers;
}

} // namespace

// The example has rules for devices 5, 7 and 9. headers lists the devices that must appear in the
// transcript, in that order.
void TestQcfc::chosenDevices_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("error");
    QTest::newRow("one") << "7" << 0 << QStringList{"7: 127.0.0.7"} << "";
    // The order of the list does not matter: 9,5 still programs 5 first.
    QTest::newRow("two") << "9,5" << 0 << QStringList{"5: 127.0.0.5", "9: 127.0.0.9"} << "";
    // Device 8 lies inside the range and has no rules, which is no error here. Named by itself, as
    // in the next row, it is, and so is a range in which no device has rules.
    QTest::newRow("a range takes the devices with rules") << "6-9" << 0 << QStringList{"7: 127.0.0.7", "9: 127.0.0.9"}
                                                         << "";
    QTest::newRow("error_device without rules") << "5,8" << 2 << QStringList{} << "el dispositivo 8 no tiene reglas";
    QTest::newRow("error_range without devices") << "10-20" << 2 << QStringList{} << "ningún dispositivo de 10-20";
    QTest::newRow("error_descending range") << "9-7" << 2 << QStringList{} << "no válida";
    QTest::newRow("error_not a number") << "5,x" << 2 << QStringList{} << "no válida";
    QTest::newRow("error_trailing comma") << "5," << 2 << QStringList{} << "no válida";
}

void TestQcfc::chosenDevices()
{
    QFETCH(QString, list);
    QFETCH(int, status);
    QFETCH(QStringList, headers);
    QFETCH(QString, error);
    const Run run = qcfc({"upload", "--dry-run", "--network", "127.0.0.", "--device", list, data("example.qcf")});
    QCOMPARE(run.status, status);
    QCOMPARE(deviceHeaders(run.out), headers);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
}

// Real datagrams to loopback, side by side to keep it short.
void TestQcfc::changedDevicesWithAStateFile()
{
    const QString state = m_dir.filePath("estado.json");
    const QString edited = m_dir.filePath("editado.qcf");
    // Compared with the example, the last number for device 7 goes from 100 to 90 and the rule of
    // device 9 is gone; device 5 keeps the same rows.
    writeFile(edited, "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,90]\n");
    // Not a dry run: a state file tells what the devices were really given, so the uploads that
    // write one have to send.
    const QStringList upload = {"upload", "--parallel", "--network", "127.0.1."};

    // First run: no state yet, so every device; the state records them.
    const Run first = qcfc(upload + QStringList{"--changed", state, data("example.qcf")});
    // A missing state file is refused by name, not taken to mean that everything changed. The
    // first upload therefore uses --state-out alone, as the next run does.
    QCOMPARE(first.status, 2);
    QVERIFY2(first.err.contains(state), qPrintable(first.err));
    const Run all = qcfc(upload + QStringList{"--state-out", state, data("example.qcf")});
    QCOMPARE(all.status, 0);
    QCOMPARE(deviceHeaders(all.out), QStringList({"5: 127.0.1.5", "7: 127.0.1.7", "9: 127.0.1.9"}));

    // Nothing changed: nothing sent.
    const Run same = qcfc({"upload", "--dry-run", "--network", "127.0.1.", "--changed", state, data("example.qcf")});
    QCOMPARE(same.status, 0);
    QVERIFY(same.out.contains(QString::fromUtf8("Aviso: ningún dispositivo ha cambiado")));
    // The heading of the datagrams is the last line, so the list under it is empty.
    QVERIFY(same.out.endsWith("--- datagrams ---\n"));

    // One mapping changed and device 9 removed: device 7 only, and a word about 9.
    const Run changed = qcfc(upload + QStringList{"--changed", state, "--state-out", state, edited});
    QCOMPARE(changed.status, 0);
    QCOMPARE(deviceHeaders(changed.out), QStringList({"7: 127.0.1.7"}));
    QVERIFY(changed.out.contains(
        QString::fromUtf8("\nSubiendo...\nAviso: el dispositivo 9 ya no tiene reglas; no se le envía nada\n\n7: ")));
    // A second comparison with the edited rules finds nothing to send, which proves that the run
    // before saved device 7's new values.
    const Run after = qcfc({"upload", "--dry-run", "--network", "127.0.1.", "--changed", state, edited});
    QVERIFY(deviceHeaders(after.out).isEmpty());

    // A dry run programs nothing, so a state file written by it would claim an upload that did not
    // take place.
    const Run refused = qcfc({"upload", "--dry-run", "--state-out", state, data("example.qcf")});
    QCOMPARE(refused.status, 2);
}

void TestQcfc::stateFileOfAnotherShape_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    // Left without its closing brace on purpose: each row adds its own end to this common
    // beginning.
    const QByteArray head = "{\"formato\": \"quimbelo-estado\", \"version\": 1";
    // The string is split after \xad because a hexadecimal escape takes every hexadecimal digit
    // that follows, and the "a" of the word is one.
    const QByteArray device = "{\"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 10, 100]]}";
    QTest::newRow("devices an array") << head + ", \"dispositivos\": []}" << "\"dispositivos\" debe ser un objeto";
    QTest::newRow("devices missing") << head + "}" << "\"dispositivos\" debe ser un objeto";
    // Many JSON readers quietly keep one of two equal names. Here the repetition has to be
    // noticed, since the two entries could disagree about what the device holds.
    QTest::newRow("a device given twice")
        << head + ", \"dispositivos\": {\"127.0.0.7\": " + device + ", \"127.0.0.7\": " + device + "}}"
        << QString::fromUtf8("«127.0.0.7» aparece dos veces");
    QTest::newRow("empty") << QByteArray() << "no es JSON";
}

// Refused before the rules are even read: nothing is verified, nothing sent.
void TestQcfc::stateFileOfAnotherShape()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    const QString state = m_dir.filePath("forma.json");
    writeFile(state, json);
    const Run run = qcfc({"upload", "--dry-run", "--network", "127.0.0.", "--changed", state, data("example.qcf")});
    QCOMPARE(run.status, 2);
    // Not even "Analizando..." is printed, which shows that the state file is examined before the
    // rules.
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QString::fromUtf8("qcfc: «%1» no es un archivo de estado válido: ").arg(state))
                 && run.err.contains(reason),
             qPrintable(run.err));
}

// A state file that cannot be written is found out before the first datagram. The folder is
// a read-only mount of a namespace of the test's own when it runs as root (which would write
// into a folder of mode 0555 anyway), and such a folder otherwise.
void TestQcfc::unwritableStateSendsNothing()
{
    const QString folder = m_dir.filePath("cerrada");
    QVERIFY(QDir().mkpath(folder));
    // As root, the folder is covered by an empty read-only tmpfs inside a private mount namespace,
    // so the rest of the system does not see it. The inner sh is given the same three parameters
    // again, because its single-quoted script has its own $0, $1 and $2. exec makes the status
    // that of qcfc.
    const QString script = QStringLiteral(
        "if [ \"$(id -u)\" = 0 ]; then exec unshare -m sh -c 'mount -t tmpfs -o ro none \"$1\" && "
        "exec \"$0\" upload --network 127.0.1. --state-out \"$1/estado.json\" \"$2\"' \"$0\" \"$1\" \"$2\"; fi; "
        "chmod 555 \"$1\" && exec \"$0\" upload --network 127.0.1. --state-out \"$1/estado.json\" \"$2\"");
    const Run run = shell(script, {folder, data("example.qcf")});
    // Gives the owner write permission back, so that the temporary directory can be removed at the
    // end.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QString::fromUtf8("no se puede crear un archivo en la carpeta «%1»").arg(folder)),
             qPrintable(run.err));
    // "Subiendo" opens the upload part of the transcript; without it no device was begun.
    QVERIFY2(!run.out.contains("Subiendo"), qPrintable(run.out));
}

// The disk fills while the devices are programmed: they are, and the message names them, so
// that nobody trusts the old state. A 4 KiB tmpfs, filled, in a mount namespace (root only).
void TestQcfc::stateNotSavedAfterAllNamesTheDevices()
{
    const QString folder = m_dir.filePath("llena");
    QVERIFY(QDir().mkpath(folder));
    // The filler takes the whole 4 KiB, so there is no room left for the content of a state file.
    // The status of qcfc is put aside before ls, whose listing ends the output and shows what
    // remains in the folder. A mount that fails gives 99.
    const Run run = shell(QStringLiteral(
                              "unshare -m sh -c 'mount -t tmpfs -o size=4k none \"$1\" || exit 99; "
                              "head -c 4096 /dev/zero > \"$1/relleno\"; "
                              "\"$0\" upload --parallel --network 127.0.1. --state-out \"$1/estado.json\" \"$2\"; "
                              "status=$?; ls -A \"$1\"; exit $status' \"$0\" \"$1\" \"$2\""),
                          {folder, data("example.qcf")});
    // Two ways of not being allowed: unshare itself fails and names itself on standard error, or
    // the mount inside it fails with 99.
    if (run.status == 99 || run.err.contains("unshare"))
        QSKIP("skipped: needs root (a mount namespace for a small tmpfs)");
    // The devices were all programmed and the transcript says so, yet the status is 2, because the
    // state file that was asked for is not there.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.out.contains(QString::fromUtf8("\nSubido... OK.\n")), qPrintable(run.out));
    QVERIFY2(run.err.contains(QString::fromUtf8("No se pudo guardar «%1/estado.json»: no queda espacio en el "
                                                "dispositivo. El archivo de estado no refleja esta subida: se "
                                                "programaron los dispositivos 5, 7, 9.")
                                  .arg(folder)),
             qPrintable(run.err));
    // Only the filler: no temporary file left behind.
    QVERIFY2(run.out.endsWith("Subido... OK.\nrelleno\n"), qPrintable(run.out));
}

// Device 5 is the only one, so the signal lands while the last device is being programmed:
// it is programmed to its end, and the upload still counts as interrupted.
void TestQcfc::cancelDuringTheLastDevice()
{
    const QString rules = m_dir.filePath("uno.qcf");
    // One device sends and none has a receive rule, so device 5 is the whole upload.
    writeFile(rules, QByteArray("5->t1:7\n").repeated(10));
    QProcess process;
    const QByteArray out = terminatedDuringDevice5(process, rules);
    QCOMPARE(process.exitCode(), 130);
    // The rule 5->t1:7 is shown as the row 0, 1, 7, 7 and four zeros. The closing sentence follows
    // it directly, without the list of unprogrammed devices that an earlier cancellation prints.
    QVERIFY2(out.endsWith(QString::fromUtf8("envía: [0, 1, 7, 7, 0, 0, 0, 0]\n\nSubida cancelada; todos los "
                                            "dispositivos quedaron programados.\n")
                              .toUtf8()),
             out.constData());
}

void TestQcfc::outputOverTheRulesIsRefused_data()
{
    QTest::addColumn<QString>("name"); // how the output names the rules
    QTest::addColumn<QStringList>("command");
    // Both commands end with the option that takes the output's name; the test adds that name and
    // then the rules.
    const QStringList map = {"map", "-o"};
    const QStringList state = {"upload", "--network", "127.0.1.", "--state-out"};
    // Two commands times four names give eight rows.
    for (const QStringList &command : {map, state}) {
        for (const char *name : {"reglas.qcf", "enlace.qcf", "otro-nombre.qcf", "sub/../reglas.qcf"})
            QTest::addRow("%s %s", qPrintable(command.first()), name) << QString::fromLatin1(name) << command;
    }
}

// By its path, through a symbolic link, as another hard link of it, through "..": the rules
// stay byte for byte and nothing is sent.
void TestQcfc::outputOverTheRulesIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QStringList, command);
    // A directory of its own for each row: link() fails when the new name already exists, so a
    // shared one would fail from the second row on.
    QTemporaryDir dir;
    const QString rules = dir.filePath("reglas.qcf");
    const QByteArray bytes = "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n";
    writeFile(rules, bytes);
    QVERIFY(QFile::link(rules, dir.filePath("enlace.qcf")));
    QCOMPARE(::link(QFile::encodeName(rules).constData(), QFile::encodeName(dir.filePath("otro-nombre.qcf")).constData()), 0);
    // The folder has to exist, because the system resolves "sub/.." by really entering sub.
    QVERIFY(QDir(dir.path()).mkdir("sub"));

    const Run run = qcfc(command + QStringList{dir.filePath(name), rules});
    QCOMPARE(run.status, 2);
    // The message repeats the name as it was given, not the resolved one, so the reader recognises
    // the argument. Both paths are filled in by one call of arg, which does not look for place
    // marks inside a path already inserted.
    QVERIFY2(run.err == QString::fromUtf8("qcfc: no se escribe «%1»: es el mismo archivo que el documento de "
                                          "reglas «%2», que se perdería\n")
                            .arg(dir.filePath(name), rules),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    // The status alone would not show a file emptied before the refusal, so the content is read
    // back.
    QFile file(rules);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestQcfc::parallelGivesTheSameTranscript()
{
    const QStringList upload = {"upload", "--dry-run", "--network", "127.0.0.", data("long-device.qcf")};
    const Run serial = qcfc(upload);
    const Run parallel = qcfc(upload + QStringList{"--parallel"});
    QCOMPARE(parallel.status, 0);
    // The text before the heading is the transcript: it keeps the order of the devices even when
    // they are programmed side by side.
    QCOMPARE(parallel.out.section("--- datagrams ---", 0, 0), serial.out.section("--- datagrams ---", 0, 0));
    // The datagrams interleave: device 7 starts before device 5 is done.
    QVERIFY(parallel.out.section("--- datagrams ---", 1).indexOf("127.0.0.7 /initprog")
            < parallel.out.section("--- datagrams ---", 1).indexOf("127.0.0.5 /endprog"));
}

void TestQcfc::warnings()
{
    const Run plain = qcfc({"check", data("routing.qcf")});
    const Run warned = qcfc({"check", "--warnings", data("routing.qcf")});
    // Warnings go to standard error and leave both the usual output and the status 0 as they are,
    // so a script reading the output notices no difference.
    QCOMPARE(warned.out, plain.out);
    QCOMPARE(warned.status, 0);
    QCOMPARE(plain.err, QString());
    // The two rows show both directions: something sent that nobody receives, and a receive rule
    // that nobody feeds. Each suggests the missing rule, and they come in the order of the lines.
    QCOMPARE(warned.err,
             QString::fromUtf8("aviso: línea 2: el dispositivo 8 no tiene una regla de recepción para t2 de 6, así "
                               "que lo enviado se pierde (falta una regla como 8<-t2:6@Vol)\n"
                               "aviso: línea 4: el dispositivo 5 no envía ax al dispositivo 7, así que esta regla nunca "
                               "se activa (falta una regla de envío como 5->ax:7)\n"));
}

// Each ends at once with status 2: a FIFO would block and /dev/zero never ends.
void TestQcfc::refusesWhatIsNoDocument()
{
    const QString fifo = m_dir.filePath("tubo.qcf");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = m_dir.filePath("enorme.qcf");
    QFile file(sparse);
    // 3LL << 30 is 3,221,225,472 bytes, exactly 3 GiB; as a plain int the shift would overflow.
    // Growing the file by resize leaves a hole, so it takes almost no disk space.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(3LL << 30));
    file.close();
    // Each path with the word its refusal has to contain. The size is written with a decimal
    // comma, as in the other Spanish messages.
    const QList<QPair<QString, QString>> cases = {
        {fifo, "FIFO"}, {"/dev/zero", "dispositivo"}, {m_dir.path(), "carpeta"}, {sparse, "ocupa 3,0 GiB"}};
    for (const auto &refused : cases) {
        for (const QStringList &command : {QStringList{"check"}, QStringList{"upload", "--network", "127.0.0."}}) {
            const Run run = qcfc(command + QStringList{refused.first});
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains(refused.second) && run.err.contains(refused.first), qPrintable(run.err));
            // Nothing on standard output: the file is refused before the analysis is announced.
            QCOMPARE(run.out, QString());
        }
    }
}

// On a terminal (here the one `script` provides) control characters of a quoted line show
// escaped; into a file or a pipe the line is exact.
void TestQcfc::terminalSeesControlCharactersEscaped()
{
    const QString rules = m_dir.filePath("colores.qcf");
    // The line carries an escape sequence that turns terminal text red and a character that
    // reverses the direction of writing. Both are invisible in themselves but change how the rest
    // of the line is displayed.
    writeFile(rules, QString::fromUtf8("5->t1:7\n5->t1:\x1b[31mrojo\u202e\n").toUtf8());
    if (shell("command -v script > /dev/null").status != 0)
        QSKIP("skipped: needs script(1) for a terminal");
    // script runs the command with a terminal as its standard output and passes on its status. The
    // outer bash puts the two paths into one command line that is then parsed again, so they must
    // not contain blanks.
    const Run terminal = shell("script -qec \"$0 check $1\" /dev/null", {rules});
    QVERIFY2(terminal.out.contains(QStringLiteral("En la l\u00ednea 2 \"5->t1:\\x1b[31mrojo\\u202e\"")),
             qPrintable(terminal.out));
    const Run json = shell("script -qec \"$0 check --json $1\" /dev/null", {rules});
    QVERIFY2(json.out.contains(QStringLiteral("5->t1:\\u001b[31mrojo\\u202e")), qPrintable(json.out));
    const Run piped = qcfc({"check", rules});
    // Through a pipe the same two characters arrive raw, so a program reading the output gets the
    // line as it stands in the file.
    QVERIFY(piped.out.contains(QString::fromUtf8("5->t1:\x1b[31mrojo\u202e\"")));
    QCOMPARE(piped.status, 1);
}

// starts is the beginning that tells one format from another; rows that fail leave it empty.
void TestQcfc::map_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("starts");
    QTest::newRow("svg by default") << QStringList{"map", data("example.qcf")} << 0 << "<?xml";
    QTest::newRow("dot") << QStringList{"map", "--format", "dot", data("example.qcf")} << 0 << "digraph mapa {";
    QTest::newRow("table") << QStringList{"map", "--format", "table-html", data("example.qcf")} << 0
                           << "<!DOCTYPE html>";
    QTest::newRow("rule error: no map") << QStringList{"map", data("crlf-range-error.qcf")} << 1 << "";
    QTest::newRow("unknown format") << QStringList{"map", "--format", "gif", data("example.qcf")} << 2 << "";
    QTest::newRow("unreadable") << QStringList{"map", "/nonexistent/x.qcf"} << 2 << "";
}

void TestQcfc::map()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, starts);
    const Run run = qcfc(arguments);
    QCOMPARE(run.status, status);
    // A failed map leaves standard output empty, so a redirected file never holds an error text in
    // place of a drawing. Rule errors are thus told on standard error here, unlike in check.
    if (status != 0) {
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        return;
    }
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(starts), qPrintable(run.out.left(200)));
    // Applies to the SVG row alone: the drawing is read to its end to prove that it is well-formed
    // XML, and its text elements are counted on the way.
    if (starts.startsWith("<?xml")) {
        QXmlStreamReader xml(run.out);
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
                ++texts;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // For the example, four nodes with two lines and four edges with one label make 12.
        QCOMPARE(texts, 4 * 2 + 4); // two lines per node, one label per edge
    }
}

void TestQcfc::mapToAFile()
{
    const QString png = m_dir.filePath("mapa.png");
    const Run run = qcfc({"map", "--format", "png", "-o", png, data("example.qcf")});
    QCOMPARE(run.status, 0);
    QFile file(png);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The eight bytes with which every PNG file begins.
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
    const Run refused = qcfc({"map", "-o", "/nonexistent/folder/mapa.svg", data("example.qcf")});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.err.contains("/nonexistent/folder/mapa.svg"));

    // A map file with a second name is written in place: both names show the new map.
    const QString svg = m_dir.filePath("mapa.svg");
    const QString other = m_dir.filePath("mapa-enlace.svg");
    writeFile(svg, "viejo");
    // A hard link: two names for one file. Had the program written a new file and renamed it over
    // the old one, the second name would still show "viejo".
    QCOMPARE(::link(QFile::encodeName(svg).constData(), QFile::encodeName(other).constData()), 0);
    QCOMPARE(qcfc({"map", "-o", svg, data("example.qcf")}).status, 0);
    QFile linked(other);
    QVERIFY(linked.open(QIODevice::ReadOnly));
    QVERIFY(linked.readAll().startsWith("<?xml"));

    // qcfc has no "Guardar como...": the message says only what is wrong.
    QVERIFY(QFile::setPermissions(svg, QFile::ReadOwner));
    const Run readOnly = qcfc({"map", "-o", svg, data("example.qcf")});
    QCOMPARE(readOnly.status, 2);
    QCOMPARE(readOnly.err, QString::fromUtf8("qcfc: No se pudo guardar «%1»: el archivo es de solo lectura.\n").arg(svg));
}

// 80 devices all to all: no picture, which would take minutes and show a wall of arrows;
// the table, at once.
void TestQcfc::mapOfADenseInstallation()
{
    const QString rules = m_dir.filePath("denso.qcf");
    writeFile(rules, InstallationText::allToAll(80).toUtf8());
    for (const QString &format : {"svg", "png"}) {
        const Run refused = qcfc({"map", "--format", format, "-o", m_dir.filePath("denso." + format), rules});
        QCOMPARE(refused.status, 2);
        // 80 senders times 80 receivers are 6400 links, so each device also sends to itself. The
        // message gives both figures and the format that still works.
        QCOMPARE(refused.err, QString::fromUtf8("qcfc: 6400 enlaces entre 80 dispositivos son demasiados para dibujarlos "
                                                "con claridad; --format table-html los da como tabla.\n"));
        // The refusal comes before the output is created: no empty or partial picture stays
        // behind.
        QVERIFY(!QFile::exists(m_dir.filePath("denso." + format)));
    }
    const Run table = qcfc({"map", "--format", "table-html", rules});
    QCOMPARE(table.status, 0);
    QCOMPARE(table.out.count("<tr><th>"), 1 + 80); // the receivers, then one row per sender
    // One cell for each of the 80 times 80 links, so nothing is left out of the table.
    QCOMPARE(table.out.count(">t1</td>"), 6400);
}

// A qcfc copied away from its map program still checks, and says why it cannot draw.
void TestQcfc::mapProgramMissing()
{
    const QString alone = m_dir.filePath("solo/qcfc");
    QVERIFY(QDir().mkpath(m_dir.filePath("solo")));
    // QFile::copy takes the permissions along, so the copy can be run.
    QVERIFY(QFile::copy(program, alone));
    QProcess process;
    process.start(alone, {"check", data("example.qcf")});
    // check must work without the map program; finished() has waited for the end, so the same
    // QProcess can be started again below.
    QCOMPARE(finished(process).status, 0);
    process.start(alone, {"map", data("example.qcf")});
    const Run map = finished(process);
    QCOMPARE(map.status, 2);
    QVERIFY2(map.err.startsWith(QString::fromUtf8("qcfc: no se puede dibujar el mapa: ")), qPrintable(map.err));
    QVERIFY(map.out.isEmpty());
}

// Creates no application object. QProcess works here without an event loop because the tests use
// its blocking waitFor functions.
QTEST_APPLESS_MAIN(TestQcfc)
#include "tst_qcfc.moc"
