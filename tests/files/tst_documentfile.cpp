// SPDX-License-Identifier: GPL-3.0-or-later
// Documents on disk: strict UTF-8, byte-order mark, line ends, safe writes.
#include "base/filename.h"
#include "files/documentfile.h"
#include "files/toolkitfilename.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// The ACL of path as getfacl shows it, without the header naming the file; empty when
// there is no getfacl.
QString acl(const QString &path)
{
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--"), path});
    return getfacl.waitForFinished() && getfacl.exitCode() == 0 ? QString::fromUtf8(getfacl.readAllStandardOutput())
                                                                : QString();
}

bool setAcl(const QStringList &arguments)
{
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), arguments);
    return setfacl.waitForFinished() && setfacl.exitStatus() == QProcess::NormalExit && setfacl.exitCode() == 0;
}

QByteArray readBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

} // namespace

class TestDocumentFile : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void readingAFileDecodesAlike_data() { decode_data(); }
    void readingAFileDecodesAlike();
    void piecesJoinAcrossChunks();
    void readNamesTheFile();
    void writeThenRead();
    void failedWriteKeepsThePreviousFile();
    void readRefusesWhatIsNoDocument_data();
    void readRefusesWhatIsNoDocument();
    void saveKeepsModeGroupAndLink();
    void readOnlyFileIsNotReplaced();
    void byteOrderMarkIsKept();
    void replacingKeepsWhatProtectsTheFile_data();
    void replacingKeepsWhatProtectsTheFile();
    void newFileFollowsTheFoldersDefaultAcl();
    void readOnlyAdviceIsTheCallers();
    void namesThatAreNotUtf8();
};

void TestDocumentFile::decode_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("5->t1:7\n") << true << "5->t1:7\n";
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbf" "a\n") << true << "a\n";
    QTest::newRow("only the leading mark") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf") << true
                                           << QString(QChar(0xfeff));
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << true << "a\nb\n";
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << true << "a\nb\n";
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << true << "a\n\nb";
    QTest::newRow("NUL kept") << QByteArray("a\0b", 3) << true << QString::fromUtf8("a\0b", 3);
    QTest::newRow("four-byte character") << QByteArray("\xf0\x9d\x90\x80") << true
                                         << QString::fromUtf8("\U0001D400");
    QTest::newRow("Spanish") << QByteArray("# acción\n") << true << QString::fromUtf8("# acción\n");
    QTest::newRow("error_lone 0xff") << QByteArray("a\xff") << false << "";
    QTest::newRow("error_overlong slash") << QByteArray("\xc0\xaf") << false << "";
    QTest::newRow("error_encoded surrogate") << QByteArray("\xed\xa0\x80") << false << "";
    QTest::newRow("error_beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false << "";
    QTest::newRow("error_truncated at the end") << QByteArray("a\xe2\x82") << false << "";
    QTest::newRow("error_Latin-1 text") << QByteArray("acci\xf3n") << false << "";
    // clang-format on
}

void TestDocumentFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    QString decoded;
    QString error;
    QCOMPARE(DocumentFile::decode(bytes, &decoded, &error), valid);
    if (valid)
        QCOMPARE(decoded, text);
    else
        QVERIFY(!error.isEmpty());
}

// The file is read and decoded piece by piece; the result is the decoding of all its bytes.
void TestDocumentFile::readingAFileDecodesAlike()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.qcf"));
    QVERIFY(writeBytes(path, bytes));
    QString read;
    QString error;
    QCOMPARE(DocumentFile::read(path, &read, &error), valid);
    if (valid)
        QCOMPARE(read, text);
}

// A CR LF, a four-byte character and an invalid byte placed on the boundaries of the pieces
// the file is read in (256 KiB).
void TestDocumentFile::piecesJoinAcrossChunks()
{
    const int chunk = 256 * 1024;
    QByteArray bytes = QByteArray("\xef\xbb\xbf") + QByteArray(chunk - 4, 'a') + "\r\nb";
    bytes += QByteArray(2 * chunk - bytes.size() - 2, 'c') + "\xf0\x9d\x90\x80" + "\r";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.qcf"));
    QVERIFY(writeBytes(path, bytes));
    QString joined;
    int pieces = 0;
    QString error;
    bool mark = false;
    QVERIFY(DocumentFile::readPieces(
        path,
        [&](QStringView piece) {
            ++pieces;
            joined.append(piece);
            return true;
        },
        &error, &mark));
    QVERIFY(pieces > 2);
    QVERIFY(mark);
    QString expected;
    QVERIFY(DocumentFile::decode(bytes, &expected, &error));
    QCOMPARE(joined, expected);

    QVERIFY(writeBytes(path, bytes + "\xff"));
    QVERIFY(!DocumentFile::readPieces(
        path, [](QStringView) { return false; }, &error));
    QVERIFY(error.contains(QStringLiteral("UTF-8")));
}

void TestDocumentFile::readNamesTheFile()
{
    QString text;
    QString error;
    QVERIFY(!DocumentFile::read(QStringLiteral("/nonexistent/reglas.qcf"), &text, &error));
    QVERIFY2(error.contains(QLatin1String("/nonexistent/reglas.qcf")), qPrintable(error));
    QVERIFY(!DocumentFile::read(QStringLiteral(QUIMBELO_TEST_DATA "/invalid-utf8.qcf"), &text, &error));
    QVERIFY2(error.contains(QLatin1String("invalid-utf8.qcf")), qPrintable(error));
}

void TestDocumentFile::writeThenRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    QString error;
    QVERIFY(DocumentFile::write(path, QString::fromUtf8("5->t1:7\n# acción\n"), &error));
    QString text;
    QVERIFY(DocumentFile::read(path, &text, &error));
    QCOMPARE(text, QString::fromUtf8("5->t1:7\n# acción\n"));
}

void TestDocumentFile::failedWriteKeepsThePreviousFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    QString error;
    QVERIFY(DocumentFile::write(path, QStringLiteral("5->t1:7\n"), &error));
    // A directory where the file's temporary sibling should go makes the write fail.
    QVERIFY(!DocumentFile::write(dir.filePath(QStringLiteral("missing/reglas.qcf")), QStringLiteral("x"), &error));
    QVERIFY2(error.contains(QLatin1String("missing/reglas.qcf")), qPrintable(error));
    // The folder is what refuses, and the message says so.
    QVERIFY2(error.contains(QString::fromUtf8("no se puede crear un archivo en la carpeta «%1»")
                                .arg(dir.filePath(QStringLiteral("missing")))),
             qPrintable(error));
    QString text;
    QVERIFY(DocumentFile::read(path, &text, &error));
    QCOMPARE(text, QStringLiteral("5->t1:7\n"));
}

void TestDocumentFile::readRefusesWhatIsNoDocument_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "es una tubería con nombre (FIFO), no un documento";
    QTest::newRow("device") << "/dev/zero" << "es un dispositivo, no un documento";
    QTest::newRow("link to a device") << "link" << "es un dispositivo, no un documento";
    QTest::newRow("folder") << "folder" << "es una carpeta, no un documento";
    QTest::newRow("sparse 3 GiB") << "sparse" << "ocupa 3.221.225.472 bytes; el máximo es 67.108.864.";
    QTest::newRow("just above the limit") << "limit+1" << "ocupa 67.108.865 bytes; el máximo es 67.108.864.";
    // clang-format on
}

// Each is refused at once, before reading: a FIFO would block and /dev/zero never ends.
void TestDocumentFile::readRefusesWhatIsNoDocument()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("cosa.qcf"));
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cosa.qcf")));
    } else if (kind.startsWith(QLatin1String("sparse")) || kind.startsWith(QLatin1String("limit"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(kind == QLatin1String("sparse") ? 3LL << 30 : DocumentFile::sizeLimit + 1));
    } else {
        path = kind;
    }
    QString text = QStringLiteral("sin tocar");
    QString error;
    QVERIFY(!DocumentFile::read(path, &text, &error));
    QVERIFY2(error.contains(reason) && error.contains(path), qPrintable(error));
    QCOMPARE(text, QStringLiteral("sin tocar"));
}

void TestDocumentFile::saveKeepsModeGroupAndLink()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    QString error;
    QVERIFY(DocumentFile::write(path, QStringLiteral("5->t1:7\n"), &error));
    // A group of ours and the set-group-ID bit, which a change of owner would clear.
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chmod(name.constData(), 02640), 0);
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    const QString link = dir.filePath(QStringLiteral("enlace.qcf"));
    QVERIFY(QFile::link(path, link));

    QVERIFY2(DocumentFile::write(link, QStringLiteral("7<-t1:5@Vol\n"), &error), qPrintable(error));
    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_uid, before.st_uid);
    QVERIFY(QFileInfo(link).isSymLink());
    QString text;
    QVERIFY(DocumentFile::read(path, &text, &error));
    QCOMPARE(text, QStringLiteral("7<-t1:5@Vol\n"));
    // Nothing but the two names is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 2);
}

void TestDocumentFile::readOnlyFileIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    QString error;
    QVERIFY(DocumentFile::write(path, QStringLiteral("5->t1:7\n"), &error));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Even for root, which the system would let write it.
    QVERIFY(!DocumentFile::write(path, QStringLiteral("otro"), &error));
    QVERIFY2(error.contains(QString::fromUtf8("es de solo lectura")), qPrintable(error));
    QString text;
    QVERIFY(DocumentFile::read(path, &text, &error));
    QCOMPARE(text, QStringLiteral("5->t1:7\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestDocumentFile::byteOrderMarkIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marca.qcf"));
    QString error;
    QVERIFY(DocumentFile::write(path, QStringLiteral("5->t1:7\n"), &error, true));
    QString text;
    bool mark = false;
    QVERIFY(DocumentFile::read(path, &text, &error, &mark));
    QVERIFY(mark);
    QCOMPARE(text, QStringLiteral("5->t1:7\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xef\xbb\xbf"
                                        "5->t1:7\n"));
}

void TestDocumentFile::replacingKeepsWhatProtectsTheFile_data()
{
    // clang-format off
    QTest::addColumn<QString>("acl");        // given to the file with setfacl -m
    QTest::addColumn<QByteArray>("attribute"); // a user.* attribute given to the file
    QTest::addColumn<bool>("hardLink");      // a second name for the file
    QTest::newRow("named user, group narrower than the mask")
        << "u:daemon:rw,g::r,m::rw" << QByteArray() << false;
    QTest::newRow("named group, nothing for others") << "g:daemon:r,o::-" << QByteArray() << false;
    QTest::newRow("extended attribute") << "" << QByteArray("user.quimbelo") << false;
    QTest::newRow("hard link") << "" << QByteArray() << true;
    QTest::newRow("hard link with an ACL and an attribute")
        << "u:daemon:rw,g::r" << QByteArray("user.quimbelo") << true;
    // clang-format on
}

// A save grants nobody more or less than before: the ACL and the attributes come back as
// they were, and a file with two names is saved in place, so both names see the new text.
void TestDocumentFile::replacingKeepsWhatProtectsTheFile()
{
    QFETCH(QString, acl);
    QFETCH(QByteArray, attribute);
    QFETCH(bool, hardLink);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reglas.qcf"));
    const QString other = dir.filePath(QStringLiteral("otro-nombre.qcf"));
    QVERIFY(writeBytes(path, "5->t1:7\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (!acl.isEmpty() && !setAcl({QStringLiteral("-m"), acl, path}))
        QSKIP("skipped: this file system takes no ACLs (or setfacl is missing)");
    const QByteArray name = QFile::encodeName(path);
    if (!attribute.isEmpty() && ::setxattr(name.constData(), attribute.constData(), "s\xc3\xad", 3, 0) != 0)
        QSKIP("skipped: this file system keeps no user.* extended attributes");
    if (hardLink)
        QCOMPARE(::link(name.constData(), QFile::encodeName(other).constData()), 0);
    const QString aclBefore = ::acl(path);
    const struct stat before = statOf(path);

    QString error;
    const QString text = QStringLiteral("7<-t1:5@Vol[10,100]\n").repeated(50);
    QVERIFY2(DocumentFile::write(path, text, &error), qPrintable(error));

    QCOMPARE(readBack(path), text.toUtf8());
    const struct stat after = statOf(path);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(::acl(path), aclBefore);
    if (!attribute.isEmpty()) {
        char value[8] = {};
        QCOMPARE(::getxattr(name.constData(), attribute.constData(), value, sizeof value), ssize_t(3));
        QCOMPARE(QByteArray(value), QByteArray("s\xc3\xad"));
    }
    // A single name gets a whole new file, renamed over the old one: all or nothing.
    QCOMPARE(after.st_ino == before.st_ino, hardLink);
    if (hardLink) {
        QCOMPARE(after.st_nlink, nlink_t(2));
        QCOMPARE(readBack(other), text.toUtf8());
    }
    // No temporary file or backup left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), hardLink ? 2 : 1);
}

// A file that did not exist is made as any program's would be, under the folder's default
// ACL: the same ACL and mode as a file created there directly.
void TestDocumentFile::newFileFollowsTheFoldersDefaultAcl()
{
    QTemporaryDir dir;
    if (!setAcl({QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:daemon:rw,g::r,o::-"), dir.path()}))
        QSKIP("skipped: this file system takes no ACLs (or setfacl is missing)");
    const QString direct = dir.filePath(QStringLiteral("directo"));
    QVERIFY(writeBytes(direct, "x"));
    const QString path = dir.filePath(QStringLiteral("nuevo.qcf"));
    QString error;
    QVERIFY2(DocumentFile::write(path, QStringLiteral("5->t1:7\n"), &error), qPrintable(error));
    QCOMPARE(::acl(path), ::acl(direct));
    QCOMPARE(statOf(path).st_mode, statOf(direct).st_mode);
}

// The reason is the same everywhere; the way round it is the program's own.
void TestDocumentFile::readOnlyAdviceIsTheCallers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lectura.qcf"));
    QVERIFY(writeBytes(path, "5->t1:7\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QString error;
    QVERIFY(!DocumentFile::write(path, QStringLiteral("x"), &error));
    QCOMPARE(error, QString::fromUtf8("No se pudo guardar «%1»: el archivo es de solo lectura.").arg(path));
    QVERIFY(!DocumentFile::write(path, QStringLiteral("x"), &error, false, QStringLiteral("pruebe otra cosa")));
    QCOMPARE(error,
             QString::fromUtf8("No se pudo guardar «%1»: el archivo es de solo lectura; pruebe otra cosa.").arg(path));
    QCOMPARE(readBack(path), QByteArray("5->t1:7\n"));
}

namespace {

// The names in folder, as the system has them.
QList<QByteArray> entries(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *listing = ::opendir(folder.constData());
    while (const dirent *entry = listing ? ::readdir(listing) : nullptr) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    if (listing)
        ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Written through a link and read back under names Qt alone would lose, in a folder whose
// name is no UTF-8 either; and a name from the toolkit, U+FFFD for each lost byte, leads
// back to the file when one entry alone reads that way.
void TestDocumentFile::namesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/carpeta\xfe";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const auto removeNames = qScopeGuard([&] {
        for (const QByteArray &name : entries(folder))
            ::unlink((folder + '/' + name).constData());
        ::rmdir(folder.constData());
    });
    const QString rules = FileName::fromBytes(folder + "/bad\xff.qcf");
    const QString link = FileName::fromBytes(folder + "/enlace\xfd.qcf");
    QString error;
    QVERIFY2(DocumentFile::write(rules, QStringLiteral("5->t1:7\n"), &error), qPrintable(error));
    QCOMPARE(::symlink("bad\xff.qcf", FileName::toBytes(link).constData()), 0);
    QVERIFY2(DocumentFile::write(link, QStringLiteral("7<-t1:5@Vol\n"), &error), qPrintable(error));
    QString text;
    QVERIFY2(DocumentFile::read(rules, &text, &error), qPrintable(error));
    QCOMPARE(text, QStringLiteral("7<-t1:5@Vol\n"));
    QCOMPARE(entries(folder), (QList<QByteArray>{"bad\xff.qcf", "enlace\xfd.qcf"}));

    const QString lost = QFile::decodeName(folder + "/bad\xff.qcf");
    QVERIFY(lost.contains(QChar(0xfffd)));
    QCOMPARE(ToolkitFileName::resolve(lost), rules);
    QCOMPARE(ToolkitFileName::resolve(dir.path()), dir.path());
    // Two names read alike: neither is taken for the other.
    QVERIFY(DocumentFile::write(FileName::fromBytes(folder + "/bad\xfe.qcf"), QString(), &error));
    QCOMPARE(ToolkitFileName::resolve(lost), lost);
}

QTEST_APPLESS_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
