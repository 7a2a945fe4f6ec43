// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing ".qcf" documents: strict UTF-8 text with LF line ends, read safely
// and saved all or nothing.
#include "documentfile.h"

#include "systemerror.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString describe(const char *what, const QString &path, const QString &reason)
{
    return QString::fromUtf8(what).arg(path, reason);
}

QString openFailure(const QString &path, const QString &reason)
{
    return describe("No se pudo abrir «%1»: %2.", path, reason);
}

QString saveFailure(const QString &path, const QString &reason)
{
    return describe("No se pudo guardar «%1»: %2.", path, reason);
}

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Spanish).formattedDataSize(bytes, 1);
}

// Why a file of this kind is no document, or an empty string for a regular file.
QString kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QString::fromUtf8("es una carpeta, no un documento");
    if (S_ISFIFO(mode))
        return QString::fromUtf8("es una tubería con nombre (FIFO), no un documento");
    if (S_ISSOCK(mode))
        return QString::fromUtf8("es un socket, no un documento");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QString::fromUtf8("es un dispositivo, no un documento");
    return QString::fromUtf8("no es un archivo normal");
}

QString tooLarge(qint64 size)
{
    return QString::fromUtf8("ocupa %1 y un documento no puede pasar de %2")
        .arg(sizeText(size), sizeText(DocumentFile::sizeLimit));
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { closeNow(); }
    int get() const { return m_fd; }
    // Closing can report a failed write too (on network file systems).
    bool closeNow()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The file a save replaces: the target of a symbolic link, so the link stays a link.
QString savedTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? path : target;
}

} // namespace

bool DocumentFile::decode(const QByteArray &bytes, QString *text, QString *error)
{
    QTextCodec::ConverterState state; // drops a leading byte-order mark
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    const QString decoded = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0) {
        *error = QStringLiteral("el contenido no es texto UTF-8 válido");
        return false;
    }
    *text = normalizeLineEnds(decoded);
    return true;
}

bool DocumentFile::readBytes(const QString &path, QByteArray *bytes, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // Judged before opening: opening a device can have effects of its own.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0) {
        *error = openFailure(path, SystemError::describe(errno));
        return false;
    }
    QString problem = kindProblem(before.st_mode);
    if (problem.isEmpty() && before.st_size > sizeLimit)
        problem = tooLarge(before.st_size);
    if (!problem.isEmpty()) {
        *error = openFailure(path, problem);
        return false;
    }
    // Non-blocking, in case the name now points at a FIFO after all.
    Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened = {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) {
        *error = openFailure(path, SystemError::describe(errno));
        return false;
    }
    problem = kindProblem(opened.st_mode);
    if (!problem.isEmpty()) {
        *error = openFailure(path, problem);
        return false;
    }
    QByteArray read;
    read.reserve(int(qMin<qint64>(opened.st_size, sizeLimit)));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = describe("No se pudo leer «%1»: %2.", path, SystemError::describe(errno));
            return false;
        }
        if (got == 0)
            break;
        // A file that grows while it is read is judged by what it has become.
        if (qint64(read.size()) + got > sizeLimit) {
            *error = openFailure(path, tooLarge(qint64(read.size()) + got));
            return false;
        }
        read.append(chunk, int(got));
    }
    *bytes = read;
    return true;
}

bool DocumentFile::read(const QString &path, QString *text, QString *error, bool *byteOrderMark)
{
    QByteArray bytes;
    if (!readBytes(path, &bytes, error))
        return false;
    if (byteOrderMark)
        *byteOrderMark = bytes.startsWith("\xef\xbb\xbf");
    QString reason;
    if (!decode(bytes, text, &reason)) {
        *error = describe("No se pudo leer «%1»: %2.", path, reason);
        return false;
    }
    return true;
}

bool DocumentFile::write(const QString &path, const QString &text, QString *error, bool byteOrderMark)
{
    return writeBytes(path, (byteOrderMark ? QByteArray("\xef\xbb\xbf") : QByteArray()) + text.toUtf8(), error);
}

bool DocumentFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString target = savedTarget(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat existing = {};
    const bool exists = ::stat(name.constData(), &existing) == 0;
    if (exists) {
        QString problem = kindProblem(existing.st_mode);
        // Root may write anything; a file nobody may write is still not replaced.
        if (problem.isEmpty() && (::access(name.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
            problem = QString::fromUtf8("el archivo es de solo lectura; use «Guardar como...» para guardarlo con "
                                        "otro nombre");
        if (!problem.isEmpty()) {
            *error = saveFailure(path, problem);
            return false;
        }
    } else if (errno != ENOENT) {
        *error = saveFailure(path, SystemError::describe(errno));
        return false;
    }

    QByteArray temporary = name + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        *error = saveFailure(path, SystemError::describe(errno));
        return false;
    }
    const auto fail = [&](int code) {
        file.closeNow();
        ::unlink(temporary.constData());
        *error = saveFailure(path, SystemError::describe(code));
        return false;
    };
    mode_t mode = 0666;
    if (exists) {
        // Owner and group where the process may change them; chown clears set-ID bits, so
        // the mode is set after it.
        if (::fchown(file.get(), existing.st_uid, existing.st_gid) != 0)
            [[maybe_unused]] const int ignored = ::fchown(file.get(), uid_t(-1), existing.st_gid);
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (!writeAll(file.get(), bytes.constData(), bytes.size()))
        return fail(errno);
    if (::fchmod(file.get(), mode) != 0 || ::fsync(file.get()) != 0)
        return fail(errno);
    if (!file.closeNow())
        return fail(errno);
    if (::rename(temporary.constData(), name.constData()) != 0)
        return fail(errno);
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0)
        ::fsync(directory.get());
    return true;
}

QString DocumentFile::normalizeLineEnds(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
