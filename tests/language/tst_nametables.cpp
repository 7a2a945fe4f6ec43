// SPDX-License-Identifier: GPL-3.0-or-later
// Sensor and action lookups, including the Spanish list that is one code ahead after Delay1.
#include "language/nametables.h"

#include <QtTest>

// Checks the word lookups row by row: Qt Test runs each _data slot first, then calls the slot of
// the same name once per row, which fetches the row's cells by column name. An unknown word is
// expected to give -1, and a match must be exact in case and blanks. The last slot pins the lists
// behind the lookups by size and end word, since a word's place is its number.
class TestNameTables : public QObject
{
    Q_OBJECT
private slots:
    void sensorIndex_data();
    void sensorIndex();
    void actionCode_data();
    void actionCode();
    void listsInTableOrder();
};

void TestNameTables::sensorIndex_data()
{
    // clang-format off
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index");
    // The index doubles as a bit number in sensor masks: t1 is 1 << 0, ax is 1 << 7.
    QTest::newRow("t1 lowest bit") << "t1" << 0;
    QTest::newRow("t7") << "t7" << 6;
    QTest::newRow("ax") << "ax" << 7;
    QTest::newRow("gz") << "gz" << 12;
    QTest::newRow("rz highest bit") << "rz" << 15;
    QTest::newRow("error_upper case") << "T1" << -1;
    QTest::newRow("error_leading blank") << " t1" << -1;
    QTest::newRow("error_trailing blank") << "t1 " << -1;
    // The t names stop at t7 with index 6; 7 belongs to ax, so reading the digit as a number would
    // go wrong here.
    QTest::newRow("error_t8") << "t8" << -1;
    QTest::newRow("error_empty") << "" << -1;
    // clang-format on
}

void TestNameTables::sensorIndex()
{
    QFETCH(QString, word);
    QFETCH(int, index);
    QCOMPARE(NameTables::sensorIndex(word), index);
}

void TestNameTables::actionCode_data()
{
    // clang-format off
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("code");
    QTest::newRow("Play") << "Play" << 0;
    QTest::newRow("Reproducir") << "Reproducir" << 0;
    QTest::newRow("EQ in both lists") << "EQ" << 4;
    QTest::newRow("Vol in both lists") << "Vol" << 5;
    QTest::newRow("Gain1 and Vol1 agree") << "Vol1" << 12;
    // Code 13 is also Wave2, so a code alone does not tell which word was looked up.
    QTest::newRow("Delay1 only in Spanish") << "Delay1" << 13;
    QTest::newRow("Wave2") << "Wave2" << 13;
    QTest::newRow("Onda2 one ahead of Wave2") << "Onda2" << 14;
    QTest::newRow("Freq2") << "Freq2" << 14;
    QTest::newRow("GainNoise") << "GainNoise" << 19;
    QTest::newRow("Vol3") << "Vol3" << 19;
    QTest::newRow("VolRuido") << "VolRuido" << 20;
    QTest::newRow("error_vol lower case") << "vol" << -1;
    QTest::newRow("error_play lower case") << "play" << -1;
    QTest::newRow("error_Reproducción") << QString::fromUtf8("Reproducción") << -1;
    QTest::newRow("error_trailing blank") << "Vol " << -1;
    // clang-format on
}

void TestNameTables::actionCode()
{
    QFETCH(QString, word);
    QFETCH(int, code);
    QCOMPARE(NameTables::actionCode(word), code);
}

void TestNameTables::listsInTableOrder()
{
    // Codes count from 0, so 20 words end at 19 (GainNoise) and 21 at 20 (VolRuido).
    QCOMPARE(NameTables::sensors().size(), 16);
    QCOMPARE(NameTables::englishActions().size(), 20);
    QCOMPARE(NameTables::spanishActions().size(), 21);
    QCOMPARE(NameTables::sensors().at(7), QStringLiteral("ax"));
    QCOMPARE(NameTables::englishActions().last(), QStringLiteral("GainNoise"));
    QCOMPARE(NameTables::spanishActions().last(), QStringLiteral("VolRuido"));
}

QTEST_APPLESS_MAIN(TestNameTables)
#include "tst_nametables.moc"
