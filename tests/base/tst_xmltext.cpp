// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text in the SVG and HTML files: every code unit and the usual texts parse back as
// XML, as an element's text and as an attribute's value, to what was written.
#include "base/xmltext.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct ReadBack
{
    QString attribute;
    QString element;
    QString error;
};

// text escaped into both places an output puts it, read back by the toolkit's XML reader.
ReadBack readBack(const QString &text)
{
    const QString escaped = XmlText::escape(text);
    QXmlStreamReader xml(QStringLiteral("<?xml version=\"1.0\"?><t title=\"%1\">%1</t>").arg(escaped));
    ReadBack read;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            read.attribute = xml.attributes().value(QStringLiteral("title")).toString();
            read.element = xml.readElementText();
        }
    }
    read.error = xml.errorString();
    return read;
}

} // namespace

class TestXmlText : public QObject
{
    Q_OBJECT
private slots:
    void everyCodeUnitParsesBack();
    void textsParseBack_data();
    void textsParseBack();
    void plainTextIsNotCopied();
};

// Each UTF-16 code unit alone, between letters: what XML allows comes back as it was (a
// carriage return aside, which XML itself reads as a line end), what it forbids as the
// console writes it.
void TestXmlText::everyCodeUnitParsesBack()
{
    for (int unit = 0; unit <= 0xffff; ++unit) {
        const QChar c = QChar(ushort(unit));
        if (unit == '\r')
            continue;
        const bool forbidden = (unit < 0x20 && unit != '\t' && unit != '\n') || c.isSurrogate() || unit >= 0xfffe;
        const QString shown = !forbidden   ? QString(c)
                            : unit < 0x100 ? QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'))
                                           : QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
        const ReadBack read = readBack(QLatin1Char('a') + c + QLatin1Char('z'));
        const QString expected = QLatin1Char('a') + shown + QLatin1Char('z');
        // An attribute's tab and line feed are read as spaces.
        const QString expectedAttribute = unit == '\t' || unit == '\n' ? QStringLiteral("a z") : expected;
        if (!read.error.isEmpty() || read.element != expected || read.attribute != expectedAttribute)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2 / %3 (%4)")
                                 .arg(unit, 4, 16, QLatin1Char('0'))
                                 .arg(read.element, read.attribute, read.error)));
    }
}

void TestXmlText::textsParseBack_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "reglas.qcf" << "reglas.qcf";
    QTest::newRow("markup") << "<b>&\"x\"'.qcf" << "<b>&\"x\"'.qcf";
    QTest::newRow("Spanish and arrows") << "acción → 7" << "acción → 7";
    QTest::newRow("a pair of surrogates") << "\U0001D400.qcf" << "\U0001D400.qcf";
    QTest::newRow("SOH, ESC, VT") << "n\x01\x1b\x0b.qcf" << "n\\x01\\x1b\\x0b.qcf";
    QTest::newRow("NUL") << QString::fromUtf8("a\0b", 3) << "a\\x00b";
    QTest::newRow("noncharacters") << "a\uFFFE\uFFFFb" << "a\\ufffe\\uffffb";
    QTest::newRow("replacement character") << "a\uFFFDb" << "a\uFFFDb";
    QTest::newRow("high surrogate at the end") << QString("a") + QChar(0xd800) << "a\\ud800";
    QTest::newRow("low surrogate first") << QChar(0xdc00) + QString("\U0001D400") << "\\udc00\U0001D400";
    QTest::newRow("two high surrogates") << QString(QChar(0xd800)) + QChar(0xd800) + QChar(0xdc00)
                                         << "\\ud800\U00010000";
    // clang-format on
}

void TestXmlText::textsParseBack()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const ReadBack read = readBack(text);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.element, shown);
    QCOMPARE(read.attribute, shown);
}

void TestXmlText::plainTextIsNotCopied()
{
    const QString plain = QStringLiteral("5 → 7: t1 ax");
    QCOMPARE(XmlText::escape(plain).constData(), plain.constData());
    QCOMPARE(XmlText::escape(QStringLiteral("a&b")), QStringLiteral("a&amp;b"));
}

QTEST_APPLESS_MAIN(TestXmlText)
#include "tst_xmltext.moc"
