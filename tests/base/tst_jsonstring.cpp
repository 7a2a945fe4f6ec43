// SPDX-License-Identifier: GPL-3.0-or-later
// JSON strings laid out by hand: byte for byte what the toolkit's own JSON writes, and read
// back as the same text.
#include "base/jsonstring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Checks JsonString against QJsonDocument, which serves as the reference for the expected bytes.
// toolkitQuoted() has the toolkit write a one-element array and strips the brackets, so ["ab"]
// leaves "ab" with its quotes. One test compares each code unit, another compares chosen texts and
// also parses them back, and the last checks appending to bytes already there.
QByteArray toolkitQuoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

class TestJsonString : public QObject
{
    Q_OBJECT
private slots:
    void everyCodeUnitAsTheToolkitWritesIt();
    // Qt Test pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void textsAsTheToolkitWritesThem_data();
    void textsAsTheToolkitWritesThem();
    void appendsAfterWhatIsThere();
};

// Each UTF-16 code unit alone, between plain letters: control characters, quotes, the
// characters of two and three UTF-8 bytes, and unpaired surrogates.
void TestJsonString::everyCodeUnitAsTheToolkitWritesIt()
{
    // The counter is an int because a 16-bit one would wrap from 0xffff to 0 and never end the
    // loop.
    for (int unit = 0; unit <= 0xffff; ++unit) {
        const QString text = QLatin1Char('a') + QChar(ushort(unit)) + QLatin1Char('z');
        const QByteArray written = JsonString::quoted(text);
        if (written != toolkitQuoted(text))
            QFAIL(qPrintable(
                QStringLiteral("U+%1: %2 against %3")
                    .arg(unit, 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(written.toHex()), QString::fromLatin1(toolkitQuoted(text).toHex()))));
    }
}

void TestJsonString::textsAsTheToolkitWritesThem_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("a rule error") << QString::fromUtf8("Error: línea 3: «5->t1:» no tiene destino.\n\tpista");
    QTest::newRow("outside the first plane") << QString::fromUtf8("sensor 😀 y 𝄞");
    // Low before high makes no pair, so both units have to come back as they are; a replacement
    // character would fail the read-back.
    QTest::newRow("pair split by its order") << QString(QChar(0xdc00)) + QChar(0xd800);
    QTest::newRow("high surrogate at the end") << QStringLiteral("abc") + QChar(0xd83d);
    // The first high surrogate stays alone, while the second joins the low one as U+1F600.
    QTest::newRow("two high surrogates, then a low") << QString(QChar(0xd83d)) + QChar(0xd83d) + QChar(0xde00);
    QTest::newRow("quotes and back slashes") << QStringLiteral("\"\\\\\"/");
    QTest::newRow("DEL and C1") << QString(QChar(0x7f)) + QChar(0x85) + QChar(0x9b);
    QTest::newRow("separators") << QString(QChar(0x2028)) + QChar(0x2029) + QChar(0xfeff);
    // clang-format on
}

void TestJsonString::textsAsTheToolkitWritesThem()
{
    QFETCH(QString, text);
    const QByteArray written = JsonString::quoted(text);
    QCOMPARE(written, toolkitQuoted(text));
    // The brackets make the string an array, a top level that fromJson() accepts.
    const QJsonDocument read = QJsonDocument::fromJson('[' + written + ']');
    QCOMPARE(read.array().at(0).toString(), text);
}

void TestJsonString::appendsAfterWhatIsThere()
{
    QByteArray out = "{\"uri\":";
    JsonString::append(out, QStringLiteral("file:///tmp/ñ.qcf"));
    out += '}';
    QCOMPARE(out, QByteArray("{\"uri\":\"file:///tmp/\xc3\xb1.qcf\"}"));
}

QTEST_GUILESS_MAIN(TestJsonString)
#include "tst_jsonstring.moc"
