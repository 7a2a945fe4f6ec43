// SPDX-License-Identifier: GPL-3.0-or-later
// What qcfc refuses, with status 2 and one line on standard error, before it does anything:
// wrong arguments, what is no document, an output over the rules (standard output and
// error included); and an output that cannot be written, which never looks like success.
#include "qcfcrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Runs the qcfc program and compares its exit status, standard output and standard error with what
// each case expects. Qt Test calls a _data slot first, then runs its partner once per row, and
// QFETCH reads the columns by name, so names and types must agree in both. Cases that need only
// arguments start the program directly, while those about redirections and pipes hand a script to
// a shell, with the program as $0 and file paths from $1 on. The cases that could destroy a rules
// document build a fresh directory per row and read the rules back afterwards.
class TestQcfcCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void usage_data();
    void usage();
    void failedOutputIsAnError_data();
    void failedOutputIsAnError();
    void refusesWhatIsNoDocument();
    void outputOverTheRulesIsRefused_data();
    void outputOverTheRulesIsRefused();
    void streamOverTheRulesIsRefused_data();
    void streamOverTheRulesIsRefused();

private:
    // Shared by the slots and removed with the test object. Files made here need names of their
    // own: the FIFO, the sparse file and the large document must not collide.
    QTemporaryDir m_dir;
};

// A row holds only what differs: the arguments and a piece of the message. The status, the single
// line and the empty standard output are the same for all rows and are checked in usage(), so a
// case with another status does not belong here.
void TestQcfcCommandLine::usage_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments");
    // A substring of standard error, not the whole message. Many rows use the offending value
    // itself, which makes sure the message quotes it.
    QTest::addColumn<QString>("errorPart");
    const QString example = data("example.qcf");
    QTest::newRow("missing file") << QStringList{"check", "/nonexistent/x.qcf"} << "/nonexistent/x.qcf";
    QTest::newRow("invalid UTF-8") << QStringList{"check", data("invalid-utf8.qcf")} << "invalid-utf8.qcf";
    QTest::newRow("no command") << QStringList{} << "check";
    QTest::newRow("unknown command") << QStringList{"verify", "x.qcf"} << "verify";
    // Only the program's prefix is expected here and for two files, so the wording of these
    // messages is free to change.
    QTest::newRow("no file") << QStringList{"check"} << "qcfc:";
    QTest::newRow("two files") << QStringList{"check", "a.qcf", "b.qcf"} << "qcfc:";
    QTest::newRow("unknown option") << QStringList{"check", "--xml", "a.qcf"} << "xml";
    // Both values are well formed on their own, so the refusal has to come from giving the two
    // options together.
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
    // The second member serves twice, as the argument and as the expected text. For "octal" the
    // row is named "prefix octal", passes 010.99.0. and wants 010.99.0. in the message, so the
    // prefix must be quoted as typed and not normalised.
    for (const auto &prefix : prefixes)
        QTest::addRow("prefix %s", prefix.first) << QStringList{"upload", "--dry-run", "--network", prefix.second, example}
                                                 << prefix.second;
    QTest::newRow("ip of three octets") << QStringList{"upload", "--dry-run", "--ip", "10.99.0", example} << "10.99.0";
    QTest::newRow("ip with leading zero") << QStringList{"upload", "--dry-run", "--ip", "127.000.0.1", example}
                                          << "127.000.0.1";
    QTest::newRow("ip not of this host") << QStringList{"upload", "--dry-run", "--ip", "192.0.2.77", example}
                                         << "no es una dirección de este equipo";
    QTest::newRow("host name as --ip") << QStringList{"upload", "--ip", "localhost", example} << "localhost";
    // Quoted values are cut: the message stays readable (the bound below).
    const QString huge = QString(5000, QLatin1Char('7'));
    // The ellipsis directly before the closing quote shows that the value was cut inside its
    // quotes.
    QTest::newRow("a 5,000-character network") << QStringList{"upload", "--dry-run", "--network", huge, example}
                                               << QString::fromUtf8("777…»");
    // The option is quoted without its two dashes, so the sevens follow the opening quote at once.
    QTest::newRow("a 5,000-character option") << QStringList{"check", "--" + huge, example}
                                              << QString::fromUtf8("opción desconocida: «777");
    QTest::newRow("a 5,000-character device list")
        << QStringList{"upload", "--dry-run", "--network", "127.0.0.", "--device", huge, example}
        << QString::fromUtf8("777…»");
    QTest::newRow("a 5,000-character command") << QStringList{huge, example} << QString::fromUtf8("777…");
    // Virtual devices listen on this computer only, and need devices to listen as. Each row
    // is refused before anything is bound; should one not be, it listens on 127.77.200. for
    // a second, out of every other test's way.
    const auto devices = [](const QStringList &options) {
        // The defaults are added only when the row does not set that option itself, otherwise it
        // would be given twice. For example, {"--timeout", "0", example} becomes devices --network
        // 127.77.200. --timeout 0 example.
        QStringList arguments{"devices"};
        if (!options.contains("--network"))
            arguments << "--network" << "127.77.200.";
        if (!options.contains("--timeout"))
            arguments << "--timeout" << "1";
        return arguments + options;
    };
    QTest::newRow("devices with nothing to listen as") << devices({}) << "falta el documento .qcf";
    QTest::newRow("devices with two files") << devices({example, example}) << "un solo documento";
    // The prefix is well formed, so the message has to name the loopback range and not call the
    // prefix invalid, as it does for the one without a final dot.
    QTest::newRow("devices on a home network") << devices({"--network", "192.168.1.", example})
                                               << "solo escuchan en este equipo (127.0.0.0/8)";
    QTest::newRow("devices on 10/8") << devices({"--network", "10.0.0.", example}) << "10.0.0.";
    QTest::newRow("devices, prefix without dot") << devices({"--network", "127.0.0", example})
                                                 << "prefijo de red no válido";
    QTest::newRow("devices, timeout 0") << devices({"--timeout", "0", example}) << "--timeout";
    QTest::newRow("devices, negative timeout") << devices({"--timeout", "-1", example}) << "«-1»";
    QTest::newRow("devices, timeout not a number") << devices({"--timeout", "soon", example}) << "«soon»";
    // Floating-point parsers commonly accept "inf", so being readable as a number is not enough
    // for a timeout.
    QTest::newRow("devices, infinite timeout") << devices({"--timeout", "inf", example}) << "«inf»";
    QTest::newRow("devices, a 5,000-character timeout") << devices({"--timeout", huge, example})
                                                        << QString::fromUtf8("777…»");
    // A range with no end.
    QTest::newRow("devices, a wrong list") << devices({"--device", "5-", example}) << "lista de dispositivos no válida";
    // The example's rules concern devices 5, 7 and 9 only, as the keys of its JSON in the check
    // tests show.
    QTest::newRow("devices, a device without rules") << devices({"--device", "8", example})
                                                     << "el dispositivo 8 no tiene reglas";
    QTest::newRow("devices, missing file") << devices({"/nonexistent/z.qcf"}) << "/nonexistent/z.qcf";
    // No document is given besides the expected file, so the row also shows that --expect alone
    // gets past the "falta el documento" refusal.
    QTest::newRow("devices, missing expected file") << devices({"--expect", "/nonexistent/e.qcf"})
                                                    << "/nonexistent/e.qcf";
    // The file can be read but breaks a rule, so the message must carry the verification's own
    // error, still within one line.
    QTest::newRow("devices, a file that does not verify") << devices({"--expect", data("crlf-range-error.qcf")})
                                                          << "no se verifica: Error:";
    QTest::newRow("explain without a code") << QStringList{"explain"} << "falta";
    QTest::newRow("explain with two words") << QStringList{"explain", "Error:", "la"} << "comillas";
    QTest::newRow("explain in French") << QStringList{"explain", "--lang", "fr", "action-name"} << "fr";
    QTest::newRow("explain with an unknown option") << QStringList{"explain", "--json", "action-name"} << "json";
    // clang-format on
}

void TestQcfcCommandLine::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, errorPart);
    const Run run = qcfc(arguments);
    // Status 2 separates a refusal from a document that was read and has a rule error, for which
    // check returns 1.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(errorPart), qPrintable(run.err));
    // Exactly one line break: a usage text or a stray library warning after the message would fail
    // here.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    // Counted in characters of the decoded text. A 5,000-character argument echoed whole would
    // break the bound.
    QVERIFY2(run.err.size() < 400, qPrintable(run.err));
    // Even the "Analizando..." that check prints before a rule error must not appear.
    QCOMPARE(run.out, QString());
}

void TestQcfcCommandLine::failedOutputIsAnError_data()
{
    // clang-format off
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // Compared whole, so nothing may come before or after it. /dev/full opens normally and fails
    // each write with "no space left", which makes the failure show up only when output is really
    // written.
    const QString full = QString::fromUtf8("qcfc: no se pudo escribir la salida: no queda espacio en el dispositivo\n");
    QTest::newRow("check to /dev/full") << "\"$0\" check \"$1\" > /dev/full" << 2 << full;
    QTest::newRow("json to /dev/full") << "\"$0\" check --json \"$1\" > /dev/full" << 2 << full;
    // A dry run programs no device, so the single line is expected without the list of programmed
    // devices that a real upload adds.
    QTest::newRow("upload to /dev/full") << "\"$0\" upload --dry-run --network 127.0.0. \"$1\" > /dev/full" << 2 << full;
    QTest::newRow("help to /dev/full") << "\"$0\" --help > /dev/full" << 2 << full;
    // A closed pipe ends quietly, whether or not SIGPIPE is ignored.
    QTest::newRow("warnings to a full standard error")
        << "\"$0\" check --warnings \"$3\" 2> /dev/full" << 2 << "";
    // With SIGPIPE ignored, which the child inherits, the write fails with an error instead of
    // killing the program. A pipeline's own status is that of its last command, here true, so
    // PIPESTATUS[0] is needed to get qcfc's; it exists in bash, not in plain sh.
    QTest::newRow("closed pipe, SIGPIPE ignored")
        << "trap '' PIPE; \"$0\" check --json \"$2\" | true; exit ${PIPESTATUS[0]}" << 2 << "";
    // clang-format on
}

void TestQcfcCommandLine::failedOutputIsAnError()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Far more than a pipe holds, so the reader is surely gone before the writing ends.
    const QString big = m_dir.filePath("grande.qcf");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sender and destination go round through 2 to 251, inside the valid range: i = 0 gives
    // 2->t1,ax:3,9-12 and i = 249 gives 251->t1,ax:2,9-12. At 16 bytes or more a line, the
    // document exceeds 320,000 bytes.
    for (int i = 0; i < 20000; ++i)
        file.write(QStringLiteral("%1->t1,ax:%2,9-12\n").arg(2 + i % 250).arg(2 + (i + 1) % 250).toUtf8());
    // Closing flushes QFile's buffer. Without it the program could read a document cut in the
    // middle of a line.
    file.close();
    // The order fixes the scripts' parameters: $1 is the example, $2 the large document and $3 the
    // one that yields warnings.
    const Run run = shell(script, {data("example.qcf"), big, data("routing.qcf")});
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, err);
}

// Each ends at once with status 2: a FIFO would block and /dev/zero never ends.
void TestQcfcCommandLine::refusesWhatIsNoDocument()
{
    const QString fifo = m_dir.filePath("tubo.qcf");
    // mkfifo fails if the name already exists, which is fine while this slot has no data rows and
    // runs once.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = m_dir.filePath("enorme.qcf");
    QFile file(sparse);
    // 3 << 30 is 3,221,225,472, too big for a 32-bit int, hence the LL. Resizing only sets the
    // length, so where the file system supports sparse files this takes almost no disk space. The
    // limit in the message, 67,108,864, is 64 MiB.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(3LL << 30));
    file.close();
    const QList<QPair<QString, QString>> cases = {{fifo, "FIFO"},
                                                  {"/dev/zero", "dispositivo"},
                                                  {m_dir.path(), "carpeta"},
                                                  {sparse, "ocupa 3.221.225.472 bytes; el máximo es 67.108.864."}};
    for (const auto &refused : cases) {
        // The upload is no dry run: the document must be refused before anything is sent, and the
        // prefix is loopback in any case.
        for (const QStringList &command : {QStringList{"check"}, QStringList{"upload", "--network", "127.0.0."}}) {
            const Run run = qcfc(command + QStringList{refused.first});
            QCOMPARE(run.status, 2);
            // The message must give both the reason and the path.
            QVERIFY2(run.err.contains(refused.second) && run.err.contains(refused.first), qPrintable(run.err));
            QCOMPARE(run.out, QString());
        }
    }
}

// Two commands by four names make eight rows. The names are relative because the directory they
// belong to is created later, by the test itself, once per row.
void TestQcfcCommandLine::outputOverTheRulesIsRefused_data()
{
    // clang-format off
    QTest::addColumn<QString>("name"); // how the output names the rules
    QTest::addColumn<QStringList>("command");
    // Each command ends in the option that takes the output path, so the test can append that path
    // and then the rules.
    const QStringList map = {"map", "-o"};
    const QStringList state = {"upload", "--network", "127.0.1.", "--state-out"};
    for (const QStringList &command : {map, state}) {
        // Only the first name equals the rules' path as text. The others reach the same file by
        // other means, so comparing paths as strings would not be enough.
        for (const char *name : {"reglas.qcf", "enlace.qcf", "otro-nombre.qcf", "sub/../reglas.qcf"})
            QTest::addRow("%s %s", qPrintable(command.first()), name) << QString::fromLatin1(name) << command;
    }
    // clang-format on
}

// By its path, through a symbolic link, as another hard link of it, through "..": the rules
// stay byte for byte and nothing is sent.
void TestQcfcCommandLine::outputOverTheRulesIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QStringList, command);
    // A new directory for each row, since creating the links fails when their names are taken.
    QTemporaryDir dir;
    const QString rules = dir.filePath("reglas.qcf");
    const QByteArray bytes = "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n";
    writeFile(rules, bytes);
    // The first argument is the target and the second the link to create.
    QVERIFY(QFile::link(rules, dir.filePath("enlace.qcf")));
    // QFile::link makes a symbolic link here, so the hard link needs the system call. Both names
    // then share one inode, and neither is the original.
    QCOMPARE(::link(QFile::encodeName(rules).constData(),
                    QFile::encodeName(dir.filePath("otro-nombre.qcf")).constData()),
             0);
    // The system resolves "sub/.." only if sub exists; without it that row would fail as a missing
    // path instead of reaching the rules.
    QVERIFY(QDir(dir.path()).mkdir("sub"));

    const Run run = qcfc(command + QStringList{dir.filePath(name), rules});
    QCOMPARE(run.status, 2);
    // Both paths are quoted as given on the command line, not resolved. The two-argument arg()
    // replaces both places in one pass, so a percent sign in a path cannot be taken for a
    // placeholder.
    QVERIFY2(run.err
                 == QString::fromUtf8("qcfc: no se escribe «%1»: es el mismo archivo que el documento de "
                                      "reglas «%2», que se perdería\n")
                        .arg(dir.filePath(name), rules),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QFile file(rules);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exact comparison also catches an output that was opened, and so truncated, before the
    // refusal.
    QCOMPARE(file.readAll(), bytes);
}

void TestQcfcCommandLine::streamOverTheRulesIsRefused_data()
{
    // clang-format off
    QTest::addColumn<QString>("script"); // $1 the rules, $2 another hard link of them
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The %1 stays in the text because the paths do not exist yet; the test fills it in. The row
    // that reads the rules by their second name turns it into %2 first.
    const QString onOut = QString::fromUtf8("qcfc: no se escribe la salida estándar: es el mismo archivo que el "
                                            "documento de reglas «%1», que se perdería\n");
    const QString onError = QString::fromUtf8("qcfc: no se escribe la salida de error: es el mismo archivo que el "
                                              "documento de reglas «%1», que se perdería\n");
    // Appending matters: with a plain > the shell would empty the rules before qcfc even starts,
    // leaving nothing to protect.
    QTest::newRow("check >>") << "\"$0\" check \"$1\" >> \"$1\"" << 2 << "" << onOut;
    QTest::newRow("check --json >>") << "\"$0\" check --json \"$1\" >> \"$1\"" << 2 << "" << onOut;
    // 1<> opens the file for reading and writing without truncating it, at offset 0, so output
    // would overwrite the beginning instead of growing the end.
    QTest::newRow("map 1<>") << "\"$0\" map --format dot \"$1\" 1<> \"$1\"" << 2 << "" << onOut;
    // Refused although the map itself goes elsewhere: standard output is checked even when -o is
    // given.
    QTest::newRow("map -o elsewhere, 1<>") << "\"$0\" map -o /dev/null \"$1\" 1<> \"$1\"" << 2 << "" << onOut;
    QTest::newRow("upload >>") << "\"$0\" upload --dry-run --network 127.0.1. \"$1\" >> \"$1\"" << 2 << "" << onOut;
    QTest::newRow("upload --json 1<>")
        << "\"$0\" upload --json --dry-run --network 127.0.1. \"$1\" 1<> \"$1\"" << 2 << "" << onOut;
    // Read by its other name, the rules are named so.
    QTest::newRow("another name >>") << "\"$0\" check \"$2\" >> \"$1\"" << 2 << "" << onOut.arg("%2");
    // Standard error is the rules: the reason goes to standard output, or nowhere.
    QTest::newRow("check --warnings 2>>") << "\"$0\" check --warnings \"$1\" 2>> \"$1\"" << 2 << onError << "";
    // The rules are read as $1 while the stream is open on $2, so the match must be by file and
    // not by name. The message keeps the name that was read.
    QTest::newRow("another name 2>>") << "\"$0\" check --warnings \"$1\" 2>> \"$2\"" << 2 << onError << "";
    QTest::newRow("upload 2>>") << "\"$0\" upload --dry-run --network 127.0.1. \"$1\" 2>> \"$1\"" << 2 << onError << "";
    // 2>&1 sends standard error to the same file, so neither stream can carry the reason and the
    // status alone tells of the refusal.
    QTest::newRow("both >>") << "\"$0\" check \"$1\" >> \"$1\" 2>&1" << 2 << "" << "";
    // What many share is no input, nor is another file.
    QTest::newRow("/dev/null") << "\"$0\" check --warnings \"$1\" > /dev/null 2> /dev/null" << 0 << "" << "";
    // The status is saved in s because rm would replace it. Both streams share one file here, and
    // that is accepted since it is not the rules.
    QTest::newRow("another file")
        << "\"$0\" check \"$1\" >> \"$1.txt\" 2>> \"$1.txt\"; s=$?; rm \"$1.txt\"; exit $s" << 0 << "" << "";
    // clang-format on
}

// The rules stay byte for byte, whatever the command and however the shell opened them.
void TestQcfcCommandLine::streamOverTheRulesIsRefused()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString rules = dir.filePath("reglas.qcf");
    const QString other = dir.filePath("otro-nombre.qcf");
    // A rule never met: --warnings has something to write.
    const QByteArray bytes = "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n8<-t2:5@Vol\n";
    writeFile(rules, bytes);
    // The hard link is made for every row, so $2 is valid in each script whether used or not.
    QCOMPARE(::link(QFile::encodeName(rules).constData(), QFile::encodeName(other).constData()), 0);

    const Run run = shell(script, {rules, other});
    QCOMPARE(run.status, status);
    // %1 stands for the rules' first name, %2 for the other.
    const auto named = [&](QString text) { return text.replace("%1", rules).replace("%2", other); };
    // In the rows where standard error is the rules, this is where the reason is expected.
    QCOMPARE(run.out, named(out));
    QCOMPARE(run.err, named(err));
    QFile file(rules);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Catches both an addition at the end, from >>, and an overwritten start, from 1<>.
    QCOMPARE(file.readAll(), bytes);
}

// Supplies a main() that creates no QCoreApplication, so a new test that relies on a running
// application object or event loop would need another macro.
QTEST_APPLESS_MAIN(TestQcfcCommandLine)
#include "tst_qcfccommandline.moc"
