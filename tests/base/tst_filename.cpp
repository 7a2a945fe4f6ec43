// SPDX-License-Identifier: GPL-3.0-or-later
// File names as bytes: every name comes back exactly, and what is not UTF-8 reads as
// "\xff" in messages and on the console.
#include "base/filename.h"
#include "base/terminaltext.h"

#include <QtTest>

class TestFileName : public QObject
{
    Q_OBJECT
private slots:
    void bytesComeBackExactly_data();
    void bytesComeBackExactly();
    void standInsAreNoUtf8();
};

void TestFileName::bytesComeBackExactly_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("reglas.qcf") << "reglas.qcf";
    QTest::newRow("UTF-8") << QByteArray("escena-\xc3\xb1" "and\xc3\xba-\xf0\x9f\x8e\xb5.qcf") << QString::fromUtf8("escena-ñandú-🎵.qcf");
    QTest::newRow("two stray bytes") << QByteArray("bad\xff\xfe.qcf") << "bad\\xff\\xfe.qcf";
    QTest::newRow("Latin-1") << QByteArray("ca\xf1" "a.qcf") << "ca\\xf1a.qcf";
    QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << "a\\xe2\\x82";
    QTest::newRow("cut before ASCII") << QByteArray("\xe2\x82z") << "\\xe2\\x82z";
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
    QTest::newRow("encoded stand-in") << QByteArray("\xed\xb3\xbf") << "\\xed\\xb3\\xbf";
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "\\xf4\\x90\\x80\\x80";
    QTest::newRow("lone continuation") << QByteArray("\x80") << "\\x80";
    QTest::newRow("U+FFFD itself") << QByteArray("\xef\xbf\xbd") << QString(QChar(0xfffd));
    // clang-format on
}

void TestFileName::bytesComeBackExactly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = FileName::fromBytes(bytes);
    QCOMPARE(FileName::toBytes(name), bytes);
    QCOMPARE(FileName::shown(name), shown);
    // The console writes them the same way.
    QCOMPARE(TerminalText::escape(name, TerminalText::Style::Console), shown);
    // Valid UTF-8 reads as Qt reads it.
    if (!shown.contains(QLatin1String("\\x")))
        QCOMPARE(name, QString::fromUtf8(bytes));
}

// A stand-in is a lone low surrogate: the second half of a real pair is never taken for one,
// and arguments go through the same decoding.
void TestFileName::standInsAreNoUtf8()
{
    const QString pair = QString::fromUtf8("\xf0\x9f\x92\x80"); // U+1F480, whose second half is U+DC80
    QCOMPARE(pair.at(1).unicode(), ushort(0xdc80));
    QCOMPARE(FileName::toBytes(pair), QByteArray("\xf0\x9f\x92\x80"));
    QCOMPARE(TerminalText::escape(pair, TerminalText::Style::Console), pair);
    QCOMPARE(FileName::shown(pair), pair);
    char first[] = "qcfc";
    char second[] = "bad\xff.qcf";
    char *argv[] = {first, second};
    QCOMPARE(FileName::arguments(2, argv), (QStringList{"qcfc", FileName::fromBytes("bad\xff.qcf")}));
    QCOMPARE(FileName::toBytes(FileName::arguments(2, argv).at(1)), QByteArray(second));
}

QTEST_APPLESS_MAIN(TestFileName)
#include "tst_filename.moc"
