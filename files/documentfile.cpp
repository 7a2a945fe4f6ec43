// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing ".qcf" documents: strict UTF-8 text with LF line ends, read safely
// and saved all or nothing.
#include "files/documentfile.h"

#include "base/filename.h"
#include "base/textblocks.h"
#include "files/filereplacement.h"
#include "files/systemerror.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// Every digit, grouped as Spanish writes them ("67.108.865"): a size rounded to "64,0 MiB"
// read the same as the limit it passed by one byte.
QString byteCount(qint64 bytes)
{
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(bytes);
}

QString tooLarge(qint64 size)
{
    return QString::fromUtf8("ocupa %1 bytes; el máximo es %2")
        .arg(byteCount(size), byteCount(DocumentFile::sizeLimit));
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
    *text = TextBlocks::withLineFeeds(decoded);
    return true;
}

namespace {

// Opens a regular file of at most the size limit for reading; a descriptor below 0 and the
// reason otherwise. Nothing else is opened: a FIFO would block, a device may never end.
int openDocument(const QString &path, qint64 *size, QString *error)
{
    const QByteArray name = FileName::toBytes(path);
    // Judged before opening: opening a device can have effects of its own.
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0) {
        *error = openFailure(path, SystemError::describe(errno));
        return -1;
    }
    QString problem = DocumentFile::kindProblem(before.st_mode);
    if (problem.isEmpty() && before.st_size > DocumentFile::sizeLimit)
        problem = tooLarge(before.st_size);
    if (!problem.isEmpty()) {
        *error = openFailure(path, problem);
        return -1;
    }
    // Non-blocking, in case the name now points at a FIFO after all.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat opened = {};
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
        *error = openFailure(path, SystemError::describe(errno));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    problem = DocumentFile::kindProblem(opened.st_mode);
    if (!problem.isEmpty()) {
        *error = openFailure(path, problem);
        ::close(fd);
        return -1;
    }
    *size = opened.st_size;
    return fd;
}

// Calls chunk(bytes) for every piece read; false with the reason when reading fails or the
// file grows past the limit.
bool readChunks(const QString &path, int fd, const std::function<void(const char *, qint64)> &chunk, QString *error)
{
    static constexpr qint64 chunkSize = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[chunkSize]);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.get(), size_t(chunkSize));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = describe("No se pudo leer «%1»: %2.", path, SystemError::describe(errno));
            return false;
        }
        if (got == 0)
            return true;
        // A file that grows while it is read is judged by what it has become.
        total += got;
        if (total > DocumentFile::sizeLimit) {
            struct stat now = {};
            *error = openFailure(path, tooLarge(::fstat(fd, &now) == 0 ? qMax<qint64>(total, now.st_size) : total));
            return false;
        }
        chunk(buffer.get(), got);
    }
}

// CR LF and lone CR become LF, also when a CR ends one piece and its LF begins the next.
class LineEndNormalizer
{
public:
    QStringView normalize(QString &piece)
    {
        QStringView view(piece);
        if (m_pendingCr) {
            m_pendingCr = false;
            if (!piece.isEmpty() && piece.at(0) == QLatin1Char('\n'))
                view = view.mid(1);
            m_prefix = true;
        }
        if (view.contains(QLatin1Char('\r'))) {
            // A CR at the end may be the first half of a CR LF split between pieces.
            m_pendingCr = view.endsWith(QLatin1Char('\r'));
            piece = TextBlocks::withLineFeeds(view.chopped(m_pendingCr ? 1 : 0).toString());
            view = QStringView(piece);
        }
        return view;
    }
    // The LF of a CR held back from the previous piece, which goes before this piece.
    bool takePrefix() { return std::exchange(m_prefix, false); }
    bool pendingCr() const { return m_pendingCr; }

private:
    bool m_pendingCr = false;
    bool m_prefix = false;
};

} // namespace

bool DocumentFile::readPieces(const QString &path, const std::function<bool(QStringView)> &visit, QString *error,
                              bool *byteOrderMark)
{
    qint64 size = 0;
    Descriptor file(openDocument(path, &size, error));
    if (file.get() < 0)
        return false;
    QTextCodec::ConverterState state; // drops a leading byte-order mark
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    LineEndNormalizer lineEnds;
    bool first = true;
    bool goOn = true;
    const bool read = readChunks(
        path, file.get(),
        [&](const char *bytes, qint64 length) {
            if (first && byteOrderMark)
                *byteOrderMark = length >= 3 && std::memcmp(bytes, "\xef\xbb\xbf", 3) == 0;
            first = false;
            QString piece = utf8->toUnicode(bytes, int(length), &state);
            if (!goOn || state.invalidChars > 0)
                return;
            const QStringView normal = lineEnds.normalize(piece);
            if (lineEnds.takePrefix())
                goOn = visit(QStringView(u"\n"));
            if (goOn && !normal.isEmpty())
                goOn = visit(normal);
        },
        error);
    if (!read)
        return false;
    if (state.invalidChars > 0 || state.remainingChars > 0) {
        *error = describe("No se pudo leer «%1»: %2.", path, QStringLiteral("el contenido no es texto UTF-8 válido"));
        return false;
    }
    if (goOn && lineEnds.pendingCr())
        visit(QStringView(u"\n"));
    return true;
}

bool DocumentFile::readBytes(const QString &path, QByteArray *bytes, QString *error)
{
    qint64 size = 0;
    Descriptor file(openDocument(path, &size, error));
    if (file.get() < 0)
        return false;
    QByteArray read;
    read.reserve(int(qMin<qint64>(size, sizeLimit)));
    if (!readChunks(
            path, file.get(), [&read](const char *chunk, qint64 length) { read.append(chunk, int(length)); }, error))
        return false;
    *bytes = read;
    return true;
}

bool DocumentFile::read(const QString &path, QString *text, QString *error, bool *byteOrderMark)
{
    QString whole;
    if (!readPieces(
            path,
            [&whole](QStringView piece) {
                whole.append(piece);
                return true;
            },
            error, byteOrderMark))
        return false;
    *text = whole;
    return true;
}

bool DocumentFile::write(const QString &path, const QString &text, QString *error, bool byteOrderMark,
                         const QString &readOnlyAdvice)
{
    return writeBytes(path, (byteOrderMark ? QByteArray("\xef\xbb\xbf") : QByteArray()) + text.toUtf8(), error,
                      readOnlyAdvice);
}

bool DocumentFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error,
                              const QString &readOnlyAdvice)
{
    FileReplacement replacement(path);
    replacement.setReadOnlyAdvice(readOnlyAdvice);
    return replacement.commit(bytes, error);
}

QString DocumentFile::kindProblem(quint32 mode)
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
