// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tooltips show a quoted rule line as the console does: control and
// bidirectional characters escaped, never acting on the text around them.
#include "app/editor/tiptext.h"

#include "quotedescapes.h"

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

QTEST_MAIN(TestTipText)
#include "tst_tiptext.moc"
