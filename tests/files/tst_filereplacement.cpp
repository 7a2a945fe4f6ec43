// SPDX-License-Identifier: GPL-3.0-or-later
// A file's content replaced in place: in a folder that takes no new file, its backup in the
// temporary folder; a failed write undone. Room reserved before it is written: on a small
// disk of the test's own, a reservation that does not fit fails with the file untouched, one
// that fits holds when the disk fills afterwards, and one never used goes back to the disk.
#include "files/filereplacement.h"

#include "lockedfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool writeTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes text to a file of /proc in one call, as such files want it.
bool writeProc(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return written;
}

// Mounts made from here on are this process's alone: as root, or in a user namespace of its
// own where the system lets a user make one.
bool privateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::getuid());
        const QByteArray gid = QByteArray::number(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProc("/proc/self/setgroups", "deny")
            || !writeProc("/proc/self/uid_map", "0 " + uid + " 1")
            || !writeProc("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    }
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool ownMounts = false;

qint64 freeBytes(const QString &path)
{
    struct statvfs disk = {};
    ::statvfs(QFile::encodeName(path).constData(), &disk);
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

// Takes every free byte of the disk holding folder.
bool fill(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/relleno"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return freeBytes(folder) < 4096;
}

struct stat statOf(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The folder's entries, hidden ones included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The temporary folder is where a save in place keeps its backup when the folder takes no
// new file; a test points it at a folder of its own, to see what is left there.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &path) : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", path.toUtf8()); }
    ~TemporaryFolder() { qputenv("TMPDIR", m_before); }

private:
    QByteArray m_before;
};

} // namespace

class TestFileReplacement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void reservationThatDoesNotFit_data();
    void reservationThatDoesNotFit();
    void reservationHoldsWhenTheDiskFills_data() { reservationThatDoesNotFit_data(); }
    void reservationHoldsWhenTheDiskFills();
    void reservationNotUsedGoesBack_data() { reservationThatDoesNotFit_data(); }
    void reservationNotUsedGoesBack();

    void savedInPlaceInALockedFolder_data();
    void savedInPlaceInALockedFolder();
    void failedWriteInPlaceRestoresTheOldText_data();
    void failedWriteInPlaceRestoresTheOldText();

private:
    // The file of kind on the small disk, with its old content; its other name for a hard link.
    QString makeFile(const QString &kind);

    QTemporaryDir m_dir;
    QTemporaryDir m_backups;
    QString m_disk;
    bool m_mounts = false;
};

void TestFileReplacement::initTestCase()
{
    m_mounts = ownMounts;
    qputenv("TMPDIR", QFile::encodeName(m_backups.path()));
}

void TestFileReplacement::cleanup()
{
    if (!m_disk.isEmpty())
        ::umount2(QFile::encodeName(m_disk).constData(), MNT_DETACH);
    m_disk.clear();
}

QString TestFileReplacement::makeFile(const QString &kind)
{
    m_disk = m_dir.filePath(QTest::currentDataTag() + QStringLiteral("-") + QTest::currentTestFunction());
    if (!QDir().mkpath(m_disk) || !m_mounts
        || ::mount("none", QFile::encodeName(m_disk).constData(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
        m_disk.clear();
        return QString();
    }
    const QString path = m_disk + QStringLiteral("/estado.json");
    if (kind != QLatin1String("new file") && !writeTo(path, "viejo"))
        return QString();
    if (kind == QLatin1String("hard link")
        && ::link(QFile::encodeName(path).constData(), QFile::encodeName(m_disk + "/otro.json").constData()) != 0)
        return QString();
    return path;
}

void TestFileReplacement::reservationThatDoesNotFit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("new file") << "new file";
    QTest::newRow("one name") << "one name";
    QTest::newRow("another hard link") << "hard link";
    QTest::newRow("a locked folder") << "locked";
}

void TestFileReplacement::reservationThatDoesNotFit()
{
    QFETCH(QString, kind);
    const QString path = makeFile(kind);
    if (path.isEmpty())
        QSKIP("skipped: no mount namespace of the test's own for a small tmpfs");
    const QStringList before = QDir(m_disk).entryList(QDir::Files | QDir::Hidden);
    const qint64 free = freeBytes(m_disk);
    QString error;
    {
        std::optional<LockedFolder> locked;
        if (kind == QLatin1String("locked"))
            locked.emplace(m_disk);
        FileReplacement replacement(path);
        QVERIFY(!replacement.reserve(256 * 1024, &error));
    }
    QCOMPARE(error, QString::fromUtf8("No se pudo guardar «%1»: no queda espacio en el dispositivo.").arg(path));
    QCOMPARE(QDir(m_disk).entryList(QDir::Files | QDir::Hidden), before);
    QCOMPARE(QDir(m_backups.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(freeBytes(m_disk), free);
    if (kind != QLatin1String("new file"))
        QCOMPARE(readBack(path), QByteArray("viejo"));
}

// Room taken before an upload is there after it, whatever else filled the disk meanwhile.
void TestFileReplacement::reservationHoldsWhenTheDiskFills()
{
    QFETCH(QString, kind);
    const QString path = makeFile(kind);
    if (path.isEmpty())
        QSKIP("skipped: no mount namespace of the test's own for a small tmpfs");
    const QByteArray state = QByteArray("{\"estado\": 1}\n").repeated(1000); // 14 KB
    QString error;
    std::optional<LockedFolder> locked;
    if (kind == QLatin1String("locked"))
        locked.emplace(m_disk);
    FileReplacement replacement(path);
    QVERIFY2(replacement.reserve(state.size(), &error), qPrintable(error));
    locked.reset();
    QVERIFY(fill(m_disk));
    if (kind == QLatin1String("locked"))
        locked.emplace(m_disk);
    QVERIFY2(replacement.commit(state, &error), qPrintable(error));
    locked.reset();
    QCOMPARE(readBack(path), state);
    if (kind == QLatin1String("hard link"))
        QCOMPARE(readBack(m_disk + "/otro.json"), state);
    QCOMPARE(QDir(m_backups.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A reservation given up (the upload found no network) leaves the disk as it found it.
void TestFileReplacement::reservationNotUsedGoesBack()
{
    QFETCH(QString, kind);
    const QString path = makeFile(kind);
    if (path.isEmpty())
        QSKIP("skipped: no mount namespace of the test's own for a small tmpfs");
    const qint64 free = freeBytes(m_disk);
    const QStringList before = QDir(m_disk).entryList(QDir::Files | QDir::Hidden);
    QString error;
    {
        std::optional<LockedFolder> locked;
        if (kind == QLatin1String("locked"))
            locked.emplace(m_disk);
        FileReplacement replacement(path);
        QVERIFY2(replacement.reserve(32 * 1024, &error), qPrintable(error));
        QVERIFY(freeBytes(m_disk) <= free - 28 * 1024);
    }
    QCOMPARE(freeBytes(m_disk), free);
    QCOMPARE(QDir(m_disk).entryList(QDir::Files | QDir::Hidden), before);
    if (kind != QLatin1String("new file"))
        QCOMPARE(readBack(path), QByteArray("viejo"));
}

void TestFileReplacement::savedInPlaceInALockedFolder_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refused");
    QTest::newRow("one name") << "one name" << "";
    QTest::newRow("another hard link") << "hard link" << "";
    QTest::newRow("shorter") << "shorter" << "";
    QTest::newRow("read-only") << "read-only" << "el archivo es de solo lectura";
    QTest::newRow("a new file") << "new" << "no se puede crear un archivo en la carpeta";
    QTest::newRow("no temporary folder") << "no temporary folder"
                                         << "no se pudo dejar una copia del contenido anterior en";
    // clang-format on
}

// A file the user may write, in a folder the user may not add to, is written in place; the
// backup goes to the temporary folder and is gone once the save is whole. A file that may not
// be written is still refused, a new file cannot be made, and nothing is touched when the
// backup has nowhere to go.
void TestFileReplacement::savedInPlaceInALockedFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, refused);
    QTemporaryDir dir;
    QTemporaryDir backups;
    const QString folder = dir.filePath(QStringLiteral("cerrada"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder
                       + (kind == QLatin1String("new") ? QStringLiteral("/nueva.qcf") : QStringLiteral("/reglas.qcf"));
    const QString other = folder + QStringLiteral("/otro-nombre.qcf");
    const QByteArray old = QByteArray("5->t1:7\n").repeated(20);
    const QByteArray saved = kind == QLatin1String("shorter") ? QByteArray("7<-t1:5@Vol\n")
                                                              : QByteArray("7<-t1:5@Vol\n").repeated(40);
    if (kind != QLatin1String("new"))
        QVERIFY(writeTo(path, old));
    if (kind == QLatin1String("hard link"))
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    if (kind == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const struct stat before = statOf(path);
    const QStringList names = entries(folder);

    QString error;
    bool written = false;
    {
        const TemporaryFolder temporary(kind == QLatin1String("no temporary folder") ? backups.filePath("ninguna")
                                                                                     : backups.path());
        const LockedFolder locked(folder);
        QVERIFY(locked.refuses());
        written = FileReplacement(path).commit(saved, &error);
    }

    QCOMPARE(entries(folder), names);
    QCOMPARE(entries(backups.path()), QStringList());
    if (!refused.isEmpty()) {
        QVERIFY(!written);
        QVERIFY2(error.startsWith(QString::fromUtf8("No se pudo guardar «%1»: ").arg(path)) && error.contains(refused),
                 qPrintable(error));
        if (kind != QLatin1String("new"))
            QCOMPARE(readBack(path), old);
        return;
    }
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(readBack(path), saved);
    const struct stat after = statOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (kind == QLatin1String("hard link"))
        QCOMPARE(readBack(other), saved);
}

void TestFileReplacement::failedWriteInPlaceRestoresTheOldText_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("another hard link") << false;
    QTest::newRow("a locked folder") << true;
}

// A write that fails half way through the file (here past a file size limit of this
// process) is undone from the copy of the old text: both names keep it, nothing is left over,
// beside the file or in the temporary folder.
void TestFileReplacement::failedWriteInPlaceRestoresTheOldText()
{
    QFETCH(bool, locked);
    QTemporaryDir dir;
    QTemporaryDir backups;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    const QString other = dir.filePath(QStringLiteral("otro-nombre.qcf"));
    const QByteArray old = QByteArray("5->t1:7\n").repeated(100);
    QVERIFY(writeTo(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    struct rlimit limit = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit before = limit;
    limit.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QString error;
    bool written = false;
    {
        const TemporaryFolder temporary(backups.path());
        std::optional<LockedFolder> folder;
        if (locked) {
            folder.emplace(dir.path());
            QVERIFY(folder->refuses());
        }
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        written = FileReplacement(path).commit(QByteArray("7<-t1:5@Vol\n").repeated(1000), &error);
        ::setrlimit(RLIMIT_FSIZE, &before);
    }
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY2(error.endsWith(QString::fromUtf8("; el archivo quedó como estaba.")), qPrintable(error));
    QCOMPARE(readBack(path), old);
    QCOMPARE(readBack(other), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    QCOMPARE(entries(backups.path()), QStringList());
}

// A user namespace is made only by a process of one thread, so before Qt Test starts its own.
int main(int argc, char **argv)
{
    ownMounts = privateMounts();
    TestFileReplacement test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filereplacement.moc"
