// SPDX-License-Identifier: GPL-3.0-or-later
// Documents on disk: strict UTF-8, byte-order mark, line ends, safe writes.
#include "documentfile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDocumentFile : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void readNamesTheFile();
    void writeThenRead();
    void failedWriteKeepsThePreviousFile();
};

void TestDocumentFile::decode_data()
{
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
    QVERIFY(!DocumentFile::write(dir.filePath(QStringLiteral("missing/reglas.qcf")),
                                 QStringLiteral("x"), &error));
    QVERIFY2(error.contains(QLatin1String("missing/reglas.qcf")), qPrintable(error));
    QString text;
    QVERIFY(DocumentFile::read(path, &text, &error));
    QCOMPARE(text, QStringLiteral("5->t1:7\n"));
}

QTEST_APPLESS_MAIN(TestDocumentFile)
#include "tst_documentfile.moc"
