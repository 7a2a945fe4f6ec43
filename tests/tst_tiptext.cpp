// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tooltips show a quoted rule line as the console does: control and
// bidirectional characters escaped, never acting on the text around them.
#include "tiptext.h"

#include <QTextDocument>
#include <QtTest>

class TestTipText : public QObject
{
    Q_OBJECT
private slots:
    void quotedLinesAreEscaped_data();
    void quotedLinesAreEscaped();
};

void TestTipText::quotedLinesAreEscaped_data()
{
    QTest::addColumn<QString>("written"); // the comment of the quoted rule line
    QTest::addColumn<QString>("shown");
    QTest::newRow("escape sequence") << QString::fromUtf8("\x1b[31mrojo") << "\\x1b[31mrojo";
    QTest::newRow("right-to-left override") << QString::fromUtf8("abc\u202edef") << "abc\\u202edef";
    QTest::newRow("right-to-left mark and isolate") << QString::fromUtf8("\u200fa\u2067b") << "\\u200fa\\u2067b";
    QTest::newRow("NUL, DEL and a C1 control") << QString::fromUtf8("a\0b\x7f" "c\u009b", 7) << "a\\x00b\\x7fc\\x9b";
    QTest::newRow("tag character beyond the BMP") << QString::fromUtf8("x\U000E0041") << "x\\U000e0041";
    QTest::newRow("plain text and accents") << QString::fromUtf8("volumen de la sala ñ") << QString::fromUtf8("volumen de la sala ñ");
}

// Both the hover and the gutter show the diagnostics through one text; the hint goes through
// it too.
void TestTipText::quotedLinesAreEscaped()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    Diagnostic diagnostic;
    diagnostic.message = QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"7<-t9:5@Vol # ") + written + '"';
    diagnostic.hint = written;
    Hover hover;
    hover.diagnostics = {diagnostic};
    for (const QString &html : {TipText::html(QVector<Diagnostic>{diagnostic}), TipText::html(hover)}) {
        QTextDocument layout;
        layout.setHtml(html);
        QString plain = layout.toPlainText();
        plain.remove(QChar(0x2060)).remove(QChar(0x200b));
        QCOMPARE(plain, QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"7<-t9:5@Vol # ") + shown
                            + "\"\n" + shown);
    }
}

QTEST_MAIN(TestTipText)
#include "tst_tiptext.moc"
