// SPDX-License-Identifier: GPL-3.0-or-later
// Saving from the window when the disk is full or the file may not be written: the old file
// stays byte for byte, the document stays modified and a box says why. The disk is a small
// tmpfs mounted in a mount namespace of this process's own, which needs root.
#include "testwindow.h"

#include "app/editor/ruleeditor.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Before any thread exists: a process with threads cannot enter a new mount namespace.
bool enterPrivateMounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system at folder, then frees `free` bytes of it again.
bool fillLeaving(const QString &folder, qint64 free)
{
    const QByteArray filler = QFile::encodeName(folder + "/relleno");
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'x');
    qint64 size = 0;
    while (::write(fd, page.constData(), size_t(page.size())) == page.size())
        size += page.size();
    const bool full = errno == ENOSPC;
    const bool freed = ::ftruncate(fd, size - free) == 0;
    ::close(fd);
    return full && freed;
}

QByteArray rules(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray::number(2 + i % 200) + "->t1,ax:" + QByteArray::number(3 + i % 100) + " # escena\n";
    return text;
}

} // namespace

class TestWindowSave : public QObject
{
    Q_OBJECT

public:
    explicit TestWindowSave(bool isolated) : m_isolated(isolated) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void readOnlyFileIsNotReplaced();
    void ownerGroupAndModeSurvive();

private:
    bool m_isolated;
    QTemporaryDir m_mountPoint;
    QString m_disk;
};

void TestWindowSave::initTestCase()
{
    if (!m_isolated)
        QSKIP("skipped: needs root (a private mount namespace for a small tmpfs)");
    m_disk = m_mountPoint.path();
    QCOMPARE(::mount("tmpfs", QFile::encodeName(m_disk).constData(), "tmpfs", 0, "size=256k,mode=0777"), 0);
}

// Unmounted, so that the mount point can be removed: it would stay behind in /tmp.
void TestWindowSave::cleanupTestCase()
{
    if (!m_disk.isEmpty())
        QCOMPARE(::umount2(QFile::encodeName(m_disk).constData(), MNT_DETACH), 0);
}

void TestWindowSave::init()
{
    for (const QString &name : QDir(m_disk).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(m_disk + "/" + name);
}

void TestWindowSave::cleanup()
{
    init();
}

void TestWindowSave::fullDiskKeepsTheOldFile_data()
{
    // clang-format off
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("hardLink"); // saved in place, with a backup of the old content first
    // 4 KiB free for a 9 KB document: the first write is short, the next one fails.
    QTest::newRow("short write") << qint64(4096) << 340 << rules(4) << false;
    QTest::newRow("nothing free") << qint64(0) << 1 << QByteArray("5->t1:7 # un archivo de 36 bytes..\n") << false;
    // Room for the backup of a 2 KB file (one page), none for the 9 KB that would follow.
    QTest::newRow("hard link, longer text") << qint64(4096) << 340 << rules(100) << true;
    QTest::newRow("hard link, no room for the backup") << qint64(0) << 1 << rules(100) << true;
    // clang-format on
}

void TestWindowSave::fullDiskKeepsTheOldFile()
{
    QFETCH(qint64, free);
    QFETCH(int, lines);
    QFETCH(QByteArray, old);
    QFETCH(bool, hardLink);
    const QString file = m_disk + "/reglas.qcf";
    const QString other = m_disk + "/otro-nombre.qcf";
    writeFile(file, old);
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    window.editor()->selectAll();
    window.editor()->insertPlainText(QString::fromUtf8(rules(lines)));
    QVERIFY(window.isWindowModified());
    QVERIFY(fillLeaving(m_disk, free));

    QVERIFY(!window.file_save());
    QCOMPARE(fileBytes(file), old);
    QVERIFY(window.isWindowModified());
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QCOMPARE(box->text(), QString::fromUtf8("No se pudo guardar «%1»: no queda espacio en el dispositivo.").arg(file));
    if (hardLink)
        QCOMPARE(fileBytes(other), old);
    // Only the document (with its other name) and the filler remain: no temporary file.
    QCOMPARE(QDir(m_disk).entryList(QDir::Files | QDir::Hidden).size(), hardLink ? 3 : 2);

    // Verificar saves first; the failed save is reported the same way and the pass goes on.
    box->close();
    window.verify();
    QVERIFY(visibleCriticalBox(window));
    QVERIFY(window.console()->toPlainText().startsWith(QStringLiteral("Analizando...\nVerificado... OK.")));
    QCOMPARE(fileBytes(file), old);
}

void TestWindowSave::readOnlyFileIsNotReplaced()
{
    const QString file = m_disk + "/lectura.qcf";
    writeFile(file, "5->t1:7\n");
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    window.editor()->insertPlainText("# cambio\n");
    QVERIFY(!window.file_save());
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n"));
    QVERIFY(window.isWindowModified());
    QCOMPARE(visibleCriticalBox(window)->text(),
             QString::fromUtf8("No se pudo guardar «%1»: el archivo es de solo lectura; use «Guardar como...» para "
                               "guardarlo con otro nombre.")
                 .arg(file));
    // "Guardar como..." is the way out.
    window.savePaths << m_disk + "/copia.qcf";
    QVERIFY(window.file_saveas());
    QCOMPARE(fileBytes(m_disk + "/copia.qcf"), QByteArray("# cambio\n5->t1:7\n"));
}

void TestWindowSave::ownerGroupAndModeSurvive()
{
    const QString file = m_disk + "/propio.qcf";
    writeFile(file, "5->t1:7\n");
    const QByteArray name = QFile::encodeName(file);
    QCOMPARE(::chown(name.constData(), 1234, 4321), 0);
    QCOMPARE(::chmod(name.constData(), 02664), 0);
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    window.editor()->insertPlainText("# cambio\n");
    QVERIFY(window.file_save());
    struct stat saved = {};
    QCOMPARE(::stat(name.constData(), &saved), 0);
    QCOMPARE(saved.st_uid, uid_t(1234));
    QCOMPARE(saved.st_gid, gid_t(4321));
    QCOMPARE(saved.st_mode & 07777, mode_t(02664));
    QCOMPARE(fileBytes(file), QByteArray("# cambio\n5->t1:7\n"));
}

int main(int argc, char *argv[])
{
    const bool isolated = enterPrivateMounts();
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestWindowSave test(isolated);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsave.moc"
