// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc upload with a state file: only the devices that changed (--changed), the state
// written after an upload (--state-out), and a state that cannot be read or written.
#include "installationtext.h"
#include "qcfcrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestQcfcState : public QObject
{
    Q_OBJECT
private slots:
    void changedDevicesWithAStateFile();
    void stateFileOfAnotherShape_data();
    void stateFileOfAnotherShape();
    void unwritableStateSendsNothing();
    void noRoomForTheStateSendsNothing_data();
    void noRoomForTheStateSendsNothing();
    void stateNotSavedAfterAllNamesTheDevices();

private:
    QTemporaryDir m_dir;
};

// Real datagrams to loopback, side by side to keep it short.
void TestQcfcState::changedDevicesWithAStateFile()
{
    const QString state = m_dir.filePath("estado.json");
    const QString edited = m_dir.filePath("editado.qcf");
    writeFile(edited, "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,90]\n");
    const QStringList upload = {"upload", "--parallel", "--network", "127.0.1."};

    // First run: no state yet, so every device; the state records them.
    const Run first = qcfc(upload + QStringList{"--changed", state, data("example.qcf")});
    QCOMPARE(first.status, 2);
    QVERIFY2(first.err.contains(state), qPrintable(first.err));
    const Run all = qcfc(upload + QStringList{"--state-out", state, data("example.qcf")});
    QCOMPARE(all.status, 0);
    QCOMPARE(deviceHeaders(all.out), QStringList({"5: 127.0.1.5", "7: 127.0.1.7", "9: 127.0.1.9"}));

    // Nothing changed: nothing sent.
    const Run same = qcfc({"upload", "--dry-run", "--network", "127.0.1.", "--changed", state, data("example.qcf")});
    QCOMPARE(same.status, 0);
    QVERIFY(same.out.contains(QString::fromUtf8("Aviso: ningún dispositivo ha cambiado")));
    QVERIFY(same.out.endsWith("--- datagrams ---\n"));

    // One mapping changed and device 9 removed: device 7 only, and a word about 9.
    const Run changed = qcfc(upload + QStringList{"--changed", state, "--state-out", state, edited});
    QCOMPARE(changed.status, 0);
    QCOMPARE(deviceHeaders(changed.out), QStringList({"7: 127.0.1.7"}));
    QVERIFY(changed.out.contains(
        QString::fromUtf8("\nSubiendo...\nAviso: el dispositivo 9 ya no tiene reglas; no se le envía nada\n\n7: ")));
    const Run after = qcfc({"upload", "--dry-run", "--network", "127.0.1.", "--changed", state, edited});
    QVERIFY(deviceHeaders(after.out).isEmpty());

    const Run refused = qcfc({"upload", "--dry-run", "--state-out", state, data("example.qcf")});
    QCOMPARE(refused.status, 2);
}

void TestQcfcState::stateFileOfAnotherShape_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    const QByteArray head = "{\"formato\": \"quimbelo-estado\", \"version\": 1";
    const QByteArray device = "{\"env\xc3\xad" "a\": [], \"recibe\": [[0, 5, 5, 10, 100]]}";
    QTest::newRow("devices an array") << head + ", \"dispositivos\": []}" << "\"dispositivos\" debe ser un objeto";
    QTest::newRow("devices missing") << head + "}" << "\"dispositivos\" debe ser un objeto";
    QTest::newRow("a device given twice")
        << head + ", \"dispositivos\": {\"127.0.0.7\": " + device + ", \"127.0.0.7\": " + device + "}}"
        << QString::fromUtf8("«127.0.0.7» aparece dos veces");
    QTest::newRow("empty") << QByteArray() << "no es JSON";
    // clang-format on
}

// Refused before the rules are even read: nothing is verified, nothing sent.
void TestQcfcState::stateFileOfAnotherShape()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    const QString state = m_dir.filePath("forma.json");
    writeFile(state, json);
    const Run run = qcfc({"upload", "--dry-run", "--network", "127.0.0.", "--changed", state, data("example.qcf")});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QString::fromUtf8("qcfc: «%1» no es un archivo de estado válido: ").arg(state))
                 && run.err.contains(reason),
             qPrintable(run.err));
}

// A state file that cannot be written is found out before the first datagram. The folder is
// a read-only mount of a namespace of the test's own when it runs as root (which would write
// into a folder of mode 0555 anyway), and such a folder otherwise.
void TestQcfcState::unwritableStateSendsNothing()
{
    const QString folder = m_dir.filePath("cerrada");
    QVERIFY(QDir().mkpath(folder));
    const QString script = QStringLiteral(
        "if [ \"$(id -u)\" = 0 ]; then exec unshare -m sh -c 'mount -t tmpfs -o ro none \"$1\" && "
        "exec \"$0\" upload --network 127.0.1. --state-out \"$1/estado.json\" \"$2\"' \"$0\" \"$1\" \"$2\"; fi; "
        "chmod 555 \"$1\" && exec \"$0\" upload --network 127.0.1. --state-out \"$1/estado.json\" \"$2\"");
    const Run run = shell(script, {folder, data("example.qcf")});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QString::fromUtf8("no se puede crear un archivo en la carpeta «%1»").arg(folder)),
             qPrintable(run.err));
    QVERIFY2(!run.out.contains("Subiendo"), qPrintable(run.out));
}

void TestQcfcState::noRoomForTheStateSendsNothing_data()
{
    // clang-format off
    QTest::addColumn<QString>("limit");
    // A file size limit of 1 KiB for qcfc, which root too is held to: runs everywhere.
    QTest::newRow("file size limit") << "trap '' XFSZ; ulimit -f 1; shift; \"$0\" \"$@\"";
    // An 8 KiB tmpfs in a mount namespace, filled but for the old state (root only).
    QTest::newRow("full disk")
        << "unshare -m bash -c 'mount -t tmpfs -o size=8k none \"$1\" || exit 99; printf viejo > \"$1/estado.json\"; "
           "head -c 8192 /dev/zero > \"$1/relleno\" 2>/dev/null; folder=$1; shift; \"$0\" \"$@\"; status=$?; "
           "ls -A \"$folder\"; cat \"$folder/estado.json\"; exit $status' \"$0\" \"$@\"";
    // clang-format on
}

// No room for the largest state the upload could leave: found out before the first datagram,
// with the old state untouched and no temporary file left behind. (A 20-device installation,
// whose state takes some 3 KiB.)
void TestQcfcState::noRoomForTheStateSendsNothing()
{
    QFETCH(QString, limit);
    const QString folder = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString state = folder + QStringLiteral("/estado.json");
    writeFile(state, "viejo");
    const QString rules = m_dir.filePath("veinte.qcf");
    writeFile(rules, InstallationText::threeDestinations(20).toUtf8());
    const Run run = shell(limit,
                          {folder, "upload", "--parallel", "--network", "127.0.1.", "--state-out", state, rules});
    if (run.status == 99 || run.err.contains("unshare"))
        QSKIP("skipped: needs root (a mount namespace for a small tmpfs)");
    QCOMPARE(run.status, 2);
    QVERIFY2(run.out.startsWith(QString::fromUtf8("Analizando...\nVerificado... OK.\n"))
                 && !run.out.contains("Subiendo"),
             qPrintable(run.out));
    QVERIFY2(run.err.startsWith(QString::fromUtf8("qcfc: No se pudo guardar «%1»: ").arg(state))
                 && run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(run.err));
    if (QTest::currentDataTag() == QLatin1String("full disk")) {
        QVERIFY2(run.out.endsWith("estado.json\nrelleno\nviejo"), qPrintable(run.out));
    } else {
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"estado.json"});
        QFile old(state);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("viejo"));
    }
}

// The state cannot be saved after all (here it was made read-only while device 7 was being
// programmed): the devices are programmed, and the message names them, so that nobody trusts
// the old state.
void TestQcfcState::stateNotSavedAfterAllNamesTheDevices()
{
    const QString folder = m_dir.filePath("tarde");
    QVERIFY(QDir().mkpath(folder));
    const QString state = folder + QStringLiteral("/estado.json");
    writeFile(state, "viejo");
    QProcess process;
    process.start(program, {"upload", "--network", "127.0.1.", "--state-out", state, data("example.qcf")});
    QByteArray out = readUntil(process, QProcess::StandardOutput, "\n7: 127.0.1.7\n");
    QVERIFY2(out.contains("\n7: 127.0.1.7\n"), out.constData());
    QVERIFY(QFile::setPermissions(state, QFile::ReadOwner | QFile::ReadGroup));
    Run run = finished(process);
    run.out.prepend(QString::fromUtf8(out));
    QCOMPARE(run.status, 2);
    QVERIFY2(run.out.endsWith(QString::fromUtf8("\nSubido... OK.\n")), qPrintable(run.out));
    QCOMPARE(run.err, QString::fromUtf8("qcfc: No se pudo guardar «%1»: el archivo es de solo lectura. El archivo de "
                                        "estado no refleja esta subida: se programaron los dispositivos 5, 7, 9. "
                                        "Suba todos los dispositivos antes de volver a usarlo con --changed.\n")
                          .arg(state));
    // No temporary file left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"estado.json"});
}

QTEST_APPLESS_MAIN(TestQcfcState)
#include "tst_qcfcstate.moc"
