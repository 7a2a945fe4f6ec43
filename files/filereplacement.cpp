// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file's content, all or nothing, keeping what protected the file.
#include "files/filereplacement.h"

#include "base/filename.h"
#include "files/documentfile.h"
#include "files/fullwrite.h"
#include "files/systemerror.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The file a path leads to, through any chain of symbolic links; a relative link is read
// from the link's own folder, as the system reads it.
QByteArray followLinks(const QByteArray &path)
{
    QByteArray target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status = {};
        if (::lstat(target.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        QByteArray next(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.constData(), next.data(), size_t(next.size()));
        if (length <= 0 || length >= next.size())
            break;
        next.resize(int(length));
        const int slash = target.lastIndexOf('/');
        if (!next.startsWith('/') && slash >= 0)
            next.prepend(target.left(slash + 1));
        target = next;
    }
    return target;
}

QByteArray folderOf(const QByteArray &target)
{
    return FileName::toBytes(QFileInfo(FileName::absolute(FileName::fromBytes(target))).path());
}

// False with errno when the folder's entries could not be flushed to disk.
bool syncFolder(const QByteArray &target)
{
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    const int code = errno;
    ::close(folder);
    errno = code;
    return synced;
}

// A new file named stem and six random letters, created with mode (less the umask or as the
// folder's default ACL says); its name in name. A descriptor below 0 with errno on failure.
int createNamed(const QByteArray &stem, mode_t mode, QByteArray *name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem + '.';
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        const int fd = ::open(candidate.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The system's temporary folder: $TMPDIR, or /tmp. Taken as it is given (QDir::tempPath()
// gives an empty path for a $TMPDIR that does not exist, which would mean the root folder).
QString temporaryFolder()
{
    const QString given = qEnvironmentVariable("TMPDIR");
    return given.isEmpty() ? QStringLiteral("/tmp") : QDir::cleanPath(given);
}

// The names of the extended attributes of path; empty when it has none or the file system
// keeps none.
std::vector<QByteArray> attributeNames(const QByteArray &path)
{
    std::vector<QByteArray> names;
    QByteArray list;
    for (;;) {
        const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
        if (size <= 0)
            return names;
        list.resize(int(size));
        const ssize_t got = ::listxattr(path.constData(), list.data(), size_t(list.size()));
        if (got >= 0) {
            list.resize(int(got));
            break;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return names;
    }
    for (const QByteArray &name : list.split('\0')) {
        if (!name.isEmpty())
            names.push_back(name);
    }
    return names;
}

// The value of one attribute, read by path or, when fd is not below 0, by descriptor.
bool attributeValue(const QByteArray &path, int fd, const QByteArray &name, QByteArray *value)
{
    for (;;) {
        const ssize_t size = fd >= 0 ? ::fgetxattr(fd, name.constData(), nullptr, 0)
                                     : ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value->resize(int(size));
        const ssize_t got = fd >= 0
                              ? ::fgetxattr(fd, name.constData(), value->data(), size_t(value->size()))
                              : ::getxattr(path.constData(), name.constData(), value->data(), size_t(value->size()));
        if (got >= 0) {
            value->resize(int(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool isAclAttribute(const QByteArray &name)
{
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

// Writes bytes over the whole content of fd and cuts it to their length, flushed to disk.
bool overwrite(int fd, const QByteArray &bytes)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && FullWrite::to(fd, bytes.constData(), bytes.size(), ENOSPC)
        && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// The whole content of fd.
bool readAll(int fd, QByteArray *bytes)
{
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes->append(buffer, int(got));
    }
}

} // namespace

FileReplacement::FileReplacement(const QString &path) : m_path(path), m_target(followLinks(FileName::toBytes(path))) {}

FileReplacement::~FileReplacement()
{
    releaseReservation();
    dropTemporary();
}

// Blocks reserved past the end of the file and not used go back to the disk: cutting a file
// to its own length frees what lies beyond it.
void FileReplacement::releaseReservation()
{
    if (!std::exchange(m_reservedInFile, false))
        return;
    const int file = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    struct stat now = {};
    if (file >= 0 && ::fstat(file, &now) == 0) [[maybe_unused]]
        const int ignored = ::ftruncate(file, now.st_size);
    if (file >= 0)
        ::close(file);
}

void FileReplacement::dropTemporary()
{
    if (m_temporary >= 0)
        ::close(m_temporary);
    m_temporary = -1;
    if (!m_temporaryName.isEmpty() && !m_keepTemporary)
        ::unlink(m_temporaryName.constData());
    m_temporaryName.clear();
}

QString FileReplacement::failure(const QString &reason) const
{
    return QString::fromUtf8("No se pudo guardar «%1»: %2.").arg(m_path, reason);
}

bool FileReplacement::existingProblem(const struct stat &existing, QString *error) const
{
    QString problem = DocumentFile::kindProblem(existing.st_mode);
    // Root may write anything; a file nobody may write is still not replaced.
    if (problem.isEmpty() && (::access(m_target.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0)) {
        problem = QString::fromUtf8("el archivo es de solo lectura");
        if (!m_readOnlyAdvice.isEmpty())
            problem += QStringLiteral("; ") + m_readOnlyAdvice;
    }
    if (problem.isEmpty())
        return false;
    *error = failure(problem);
    return true;
}

bool FileReplacement::judgeTarget(struct stat *existing, bool *exists, QString *error) const
{
    *exists = ::stat(m_target.constData(), existing) == 0;
    if (!*exists && errno != ENOENT) {
        *error = failure(SystemError::describe(errno));
        return false;
    }
    return !*exists || !existingProblem(*existing, error);
}

bool FileReplacement::prepare(QString *error)
{
    if (m_temporary >= 0)
        return true;
    struct stat existing = {};
    bool exists = false;
    if (!judgeTarget(&existing, &exists, error))
        return false;
    // A file of the old one's content starts private; a new file gets what any program's would.
    m_madeForNewFile = !exists;
    m_inPlaceOnly = false;
    m_temporary = createNamed(m_target, exists ? 0600 : 0666, &m_temporaryName);
    if (m_temporary >= 0)
        return true;
    const int code = errno;
    m_temporaryName.clear();
    const QString folder = FileName::fromBytes(folderOf(m_target));
    if (!exists || (code != EACCES && code != EPERM)) {
        // The file itself may well be writable: the folder is what refuses.
        *error = failure(QString::fromUtf8("no se puede crear un archivo en la carpeta «%1»: %2")
                             .arg(folder, SystemError::describe(code)));
        return false;
    }
    // A folder the user may not add to, holding a file the user may write: the file is written
    // in place, its old content kept meanwhile in the temporary folder.
    const QString backups = temporaryFolder();
    const QString stem = backups + QLatin1Char('/') + QFileInfo(FileName::fromBytes(m_target)).fileName();
    m_temporary = createNamed(FileName::toBytes(stem), 0600, &m_temporaryName);
    if (m_temporary < 0) {
        const int backupCode = errno;
        m_temporaryName.clear();
        *error = failure(
            QString::fromUtf8("la carpeta «%1» no admite archivos nuevos (%2) y no se pudo dejar una copia "
                              "del contenido anterior en «%3»: %4")
                .arg(folder, SystemError::describe(code), backups, SystemError::describe(backupCode)));
        return false;
    }
    m_inPlaceOnly = true;
    return true;
}

bool FileReplacement::reserve(qint64 size, QString *error)
{
    struct stat existing = {};
    bool exists = false;
    if (!prepare(error) || !judgeTarget(&existing, &exists, error))
        return false;
    const auto fail = [&](int code) {
        releaseReservation();
        dropTemporary();
        *error = failure(SystemError::describe(code));
        return false;
    };
    if (!m_inPlaceOnly && (!exists || existing.st_nlink == 1)) {
        // The new file is written into these blocks (zeros written, where the file system
        // cannot reserve).
        const int code = ::posix_fallocate(m_temporary, 0, qMax<qint64>(size, 1));
        return code == 0 || fail(code);
    }
    // In place: the backup holds the old content, the file grows into blocks past its end.
    if (const int code = ::posix_fallocate(m_temporary, 0, qMax<qint64>(existing.st_size, 1)))
        return fail(code);
    if (size <= existing.st_size)
        return true;
    const int file = ::open(m_target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return fail(errno);
    m_reservedInFile = true;
    const bool reserved = ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP
                       || errno == ENOSYS;
    const int code = errno;
    ::close(file);
    return reserved || fail(code);
}

bool FileReplacement::commit(const QByteArray &bytes, QString *error)
{
    // Judged again now: an upload may have run since prepare().
    struct stat existing = {};
    bool exists = false;
    if (!prepare(error) || !judgeTarget(&existing, &exists, error))
        return false;
    // Gone meanwhile: a new file, made as any program's would be.
    if (!exists && !m_madeForNewFile) {
        dropTemporary();
        if (!prepare(error))
            return false;
    }
    if (!m_inPlaceOnly && (!exists || existing.st_nlink == 1)) {
        bool carried = true;
        if (!replace(bytes, exists ? &existing : nullptr, &carried, error))
            return false;
        if (carried)
            return true;
    }
    return writeInPlace(bytes, existing, error);
}

// Writes the new file and renames it over the old one; carried is false, and nothing
// changed, when the new file could not take on all the old one had.
bool FileReplacement::replace(const QByteArray &bytes, const struct stat *existing, bool *carried, QString *error)
{
    const auto fail = [&](int code) {
        dropTemporary();
        *error = failure(SystemError::describe(code));
        return false;
    };
    // The content first: writing may clear set-ID bits and capabilities set before it.
    if (!overwrite(m_temporary, bytes))
        return fail(errno);
    if (existing && !carryOver(*existing)) {
        *carried = false;
        return true;
    }
    if (::fsync(m_temporary) != 0)
        return fail(errno);
    // Closing can report a failed write too (on network file systems).
    const int fd = m_temporary;
    m_temporary = -1;
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(m_temporaryName.constData(), m_target.constData()) != 0)
        return fail(errno);
    m_temporaryName.clear();
    m_reservedInFile = false; // the old file and whatever it held are gone
    // The rename itself reaches the disk with the folder. The file is replaced whether or not
    // this succeeds, so a failure here is no failed save.
    syncFolder(m_target);
    return true;
}

// Gives the temporary file the owner, group, access ACL, extended attributes and mode of
// the existing file; false when any of them cannot be given.
bool FileReplacement::carryOver(const struct stat &existing)
{
    const int fd = m_temporary;
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) [[maybe_unused]]
        const int ignored = ::fchown(fd, uid_t(-1), existing.st_gid);

    // The access ACL, also when it holds only what the mode says: it replaces any the new
    // file inherited from the folder's default ACL.
    if (acl_t acl = acl_get_file(m_target.constData(), ACL_TYPE_ACCESS)) {
        const bool set = acl_set_fd(fd, acl) == 0;
        acl_free(acl);
        if (!set)
            return false;
    } else if (errno != ENOTSUP && errno != ENOSYS) {
        return false;
    }

    for (const QByteArray &name : attributeNames(m_target)) {
        if (isAclAttribute(name))
            continue;
        QByteArray value;
        QByteArray already;
        if (!attributeValue(m_target, -1, name, &value))
            return false;
        // A label the new file got from the system's policy may be exactly the old one.
        if (attributeValue(QByteArray(), fd, name, &already) && already == value)
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }

    // After the ACL, whose mask the mode's group bits show, and after the change of owner,
    // which clears set-ID bits.
    struct stat made = {};
    return ::fchmod(fd, existing.st_mode & 07777) == 0 && ::fstat(fd, &made) == 0 && made.st_uid == existing.st_uid
        && made.st_gid == existing.st_gid && (made.st_mode & 07777) == (existing.st_mode & 07777);
}

bool FileReplacement::writeInPlace(const QByteArray &bytes, const struct stat &existing, QString *error)
{
    const auto fail = [&](const QString &reason) {
        dropTemporary();
        *error = failure(reason);
        return false;
    };
    const int file = ::open(m_target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    struct stat opened = {};
    if (file < 0 || ::fstat(file, &opened) != 0) {
        const int code = errno;
        if (file >= 0)
            ::close(file);
        return fail(SystemError::describe(code));
    }
    const auto failUntouched = [&](int code) {
        ::close(file);
        return fail(SystemError::describe(code));
    };
    if (opened.st_dev != existing.st_dev || opened.st_ino != existing.st_ino) {
        ::close(file);
        return fail(QString::fromUtf8("el archivo cambió mientras se guardaba"));
    }

    // 1. The old content, whole on disk beside the file before it is touched.
    QByteArray old;
    if (!readAll(file, &old))
        return failUntouched(errno);
    if (::fchmod(m_temporary, 0600) != 0 || !overwrite(m_temporary, old) || !syncFolder(m_temporaryName))
        return failUntouched(errno);

    // 2. Room for a longer content, so that a full disk shows up before anything changed.
    if (bytes.size() > old.size() && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, bytes.size()) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS) {
        const int code = errno;
        [[maybe_unused]] const int ignored = ::ftruncate(file, old.size()); // frees what was reserved
        return failUntouched(code);
    }

    // 3. The new content over the old one, cut to its length (which frees any block reserved
    // past it).
    if (overwrite(file, bytes)) {
        m_reservedInFile = false;
        if (::close(file) != 0) {
            m_keepTemporary = true;
            return fail(QString::fromUtf8("%1; el contenido anterior está a salvo en «%2»")
                            .arg(SystemError::describe(errno), FileName::fromBytes(m_temporaryName)));
        }
        // 4. No longer needed.
        dropTemporary();
        return true;
    }
    const int code = errno;
    if (overwrite(file, old)) {
        ::close(file);
        return fail(QString::fromUtf8("%1; el archivo quedó como estaba").arg(SystemError::describe(code)));
    }
    ::close(file);
    m_keepTemporary = true;
    return fail(QString::fromUtf8("%1; el contenido anterior está a salvo en «%2»")
                    .arg(SystemError::describe(code), FileName::fromBytes(m_temporaryName)));
}
