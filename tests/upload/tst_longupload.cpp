// SPDX-License-Identifier: GPL-3.0-or-later
// An upload of devices with thousands of records: each message made as it is sent, the whole
// tables let out in pieces, whole and in order, and a listener that stops the upload from
// one of those pieces.
#include "loggedupload.h"

#include "language/rendering.h"

#include <QtTest>

namespace {

// Enough records that a whole table is several pieces long.
const int manyRecords = 3 * Rendering::pieceBytes / 24;

QString repeated(const QString &line, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// "{5: [[0, 1, 7, 7, 0, 0, 0, 0], …]}" for `count` equal records of one device.
QString oneDeviceTable(int id, const QString &record, int count)
{
    QStringList records;
    for (int i = 0; i < count; ++i)
        records.append(record);
    return QStringLiteral("{%1: [").arg(id) + records.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

} // namespace

class TestLongUpload : public QObject
{
    Q_OBJECT
private slots:
    void wholeTablesInPieces_data();
    void wholeTablesInPieces();
    void stoppedFromAPieceOfTheTable_data();
    void stoppedFromAPieceOfTheTable();
};

void TestLongUpload::wholeTablesInPieces_data()
{
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("one after another") << false;
    // Device 7 finishes while 5 is still sending: its text, whole table and all, waits.
    QTest::newRow("side by side") << true;
}

void TestLongUpload::wholeTablesInPieces()
{
    QFETCH(bool, sideBySide);
    const QString rules = repeated(QStringLiteral("5->t1:7\n"), manyRecords) + QStringLiteral("7<-t1:9@Vol\n")
                        + repeated(QStringLiteral("5<-t2:9@Onda1\n"), 2);
    LoggedUpload upload;
    int longest = 0;
    int messages = 0;
    upload.start(rules, QStringLiteral("192.168.1."), sideBySide ? ::sideBySide() : UploadSequence::Options());
    QObject::connect(upload.sequence.get(), &UploadSequence::transcript,
                     [&longest](const QString &text) { longest = qMax(longest, int(text.size())); });
    QObject::connect(upload.sequence.get(), &UploadSequence::progress, [&messages](int done, int) { messages = done; });
    upload.clock.runToEnd();
    QVERIFY(upload.finished);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Uploaded);

    const QString sendTable = oneDeviceTable(5, QStringLiteral("[0, 1, 7, 7, 0, 0, 0, 0]"), manyRecords);
    const QString receiveTable = QStringLiteral("{5: [[1, 9, 10, 255, 255], [1, 9, 10, 255, 255]], "
                                                "7: [[0, 9, 5, 255, 255]]}");
    const QString expected = QStringLiteral("Analizando...\nVerificado... OK.\n\nSubiendo...\n\n5: 192.168.1.5\n")
                           + QString::fromUtf8("envía: ") + sendTable + QLatin1Char('\n')
                           + repeated(QString::fromUtf8("envía: [0, 1, 7, 7, 0, 0, 0, 0]\n"), manyRecords)
                           + QStringLiteral("recibe: ") + receiveTable + QLatin1Char('\n')
                           + repeated(QStringLiteral("recibe: [1, 9, 10, 255, 255]\n"), 2)
                           + QStringLiteral("\n7: 192.168.1.7\nrecibe: ") + receiveTable
                           + QStringLiteral("\nrecibe: [0, 9, 5, 255, 255]\n\nSubido... OK.\n");
    QCOMPARE(upload.console.size(), expected.size());
    QCOMPARE(upload.console, expected);
    QCOMPARE(messages, manyRecords + 2 + 1 + 6);
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5").size(), manyRecords + 2 + 3);
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5").at(manyRecords),
             QStringLiteral("192.168.1.5 /send 0 1 7 7 0 0 0 0"));
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5").at(manyRecords + 1),
             QStringLiteral("192.168.1.5 /receive 1 9 10 255 255"));
    // The table was never told whole, in one piece.
    QVERIFY2(longest < sendTable.size() / 2, qPrintable(QString::number(longest)));
}

void TestLongUpload::stoppedFromAPieceOfTheTable_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("cancelled: the device in progress is programmed") << false;
    QTest::newRow("stopped: the device in progress is left incomplete") << true;
}

// As qcfc does when its output can no longer be written: the upload is stopped from inside
// the transcript, while the first piece of a long table is being let out. The rest of the
// table still comes out, and then the upload ends once.
void TestLongUpload::stoppedFromAPieceOfTheTable()
{
    QFETCH(bool, abort);
    const QString rules = repeated(QStringLiteral("5->t1:7\n"), manyRecords) + QStringLiteral("9<-t1:5@Vol\n");
    LoggedUpload upload;
    int endings = 0;
    upload.start(rules);
    QObject::connect(upload.sequence.get(), &UploadSequence::finished, [&endings] { ++endings; });
    QObject::connect(upload.sequence.get(), &UploadSequence::transcript, [&upload, abort](const QString &text) {
        if (!text.contains(QString::fromUtf8("envía: {")))
            return;
        if (abort)
            upload.sequence->abort();
        else
            upload.sequence->cancel();
    });
    upload.clock.runToEnd();
    QCOMPARE(endings, 1);
    QCOMPARE(upload.outcome, UploadSequence::Outcome::Cancelled);
    const QString table = oneDeviceTable(5, QStringLiteral("[0, 1, 7, 7, 0, 0, 0, 0]"), manyRecords);
    QVERIFY(upload.console.contains(QString::fromUtf8("envía: ") + table + QString::fromUtf8("\nenvía: [0, 1, 7, 7")));
    const QString tail = abort ? QString::fromUtf8(
                             "envía: [0, 1, 7, 7, 0, 0, 0, 0]\n"
                             "Aviso: el dispositivo 5 quedó a medio programar: no recibió /commit ni /endprog.\n\n"
                             "Dispositivos sin programar:\n"
                             "  5 (192.168.1.5): falló: subida interrumpida; quedó a medio programar\n"
                             "  9 (192.168.1.9): no alcanzado: subida interrumpida\n\nSubida cancelada.\n")
                               : QString::fromUtf8("envía: [0, 1, 7, 7, 0, 0, 0, 0]\n\nDispositivos sin programar:\n"
                                                   "  9 (192.168.1.9): no alcanzado: subida cancelada\n\n"
                                                   "Subida cancelada.\n");
    QVERIFY2(upload.console.endsWith(tail), qPrintable(upload.console.right(400)));
    QCOMPARE(upload.console.count(QStringLiteral("Subida cancelada")), 1);
    QCOMPARE(datagramsTo(upload.log, "192.168.1.5").size(), abort ? 2 : manyRecords + 3);
    QVERIFY(datagramsTo(upload.log, "192.168.1.9").isEmpty());
}

QTEST_APPLESS_MAIN(TestLongUpload)
#include "tst_longupload.moc"
