// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tooltips show a quoted rule line as the console does: control and
// bidirectional characters escaped, never acting on the text around them.
#include "app/editor/tiptext.h"

#include "language/rulehover.h"
#include "quotedescapes.h"

#include <QTextDocument>
#include <QtTest>

class TestTipText : public QObject
{
    Q_OBJECT
private slots:
    void quotedLinesAreEscaped_data();
    void quotedLinesAreEscaped();
    void hintsPointToF1_data();
    void hintsPointToF1();
};

void TestTipText::quotedLinesAreEscaped_data()
{
    // clang-format off
    addQuotedEscapeRows(); // written in the comment of the quoted rule line
    // clang-format on
}

// Both the hover and the gutter show the diagnostics through one text; the hint goes through
// it too.
void TestTipText::quotedLinesAreEscaped()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    Diagnostic diagnostic;
    diagnostic.message = QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"7<-t9:5@Vol # ") + written
                       + '"';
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

void TestTipText::hintsPointToF1_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("no action") << "7<-t1:5@";
    QTest::newRow("unknown action") << "7<-t1:5@Xyzzy";
}

// A hint that sends a terminal to qcf(5) sends the window's user to F1, in the hover and
// beside the gutter alike.
void TestTipText::hintsPointToF1()
{
    QFETCH(QString, line);
    const Hover hover = RuleHover::at(line, 0, 0, 1, {});
    QVERIFY(hover.text().contains("qcf(5)"));
    for (const QString &html : {TipText::html(hover), TipText::html(hover.diagnostics)}) {
        QTextDocument shown;
        shown.setHtml(html);
        const QString text = shown.toPlainText().remove(QChar(0x2060)).remove(QChar(0x200b));
        QVERIFY2(text.contains("la referencia (F1)"), qPrintable(text));
        QVERIFY(!text.contains("qcf(5)"));
    }
}

QTEST_MAIN(TestTipText)
#include "tst_tiptext.moc"
