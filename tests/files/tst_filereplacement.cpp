// SPDX-License-Identifier: GPL-3.0-or-later
// Room reserved for a file's new content before it is written: on a small disk of the test's
// own, a reservation that does not fit fails with the file untouched, one that fits holds
// when the disk fills afterwards, and one never used goes back to the disk.
#include "files/filereplacement.h"

#include "lockedfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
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

// A user namespace is made only by a process of one thread, so before Qt Test starts its own.
int main(int argc, char **argv)
{
    ownMounts = privateMounts();
    TestFileReplacement test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filereplacement.moc"
