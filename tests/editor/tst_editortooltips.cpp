// SPDX-License-Identifier: GPL-3.0-or-later
// What the rule editor shows over a line: the hover over the text, the tooltips of the text
// and of the gutter's marks with their hints, and where a tooltip's lines break.
#include "showneditor.h"

#include "app/editor/tiptext.h"
#include "language/faulttable.h"
#include "language/ruleline.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

// Drives a rule editor on screen, asks it for the text at points over and beside its lines, and
// compares the answers with whole Spanish sentences. Points over a line come from overBlock, in
// the viewport's coordinates; the tooltip test maps them and sends help events, then reads the
// text back from QToolTip, which the whole process shares. The last test needs no editor: it takes
// the HTML that TipText makes of a Diagnostic, lays it out in a QTextDocument at many widths and
// looks at where the lines end.
class TestEditorTooltips : public QObject
{
    Q_OBJECT
private slots:
    void hoverOnlyOverTheText();
    void hoverDescribesValidRules();
    void tooltipsShowHints();
    void tipsBreakOnlyBetweenTokens_data();
    void tipsBreakOnlyBetweenTokens();
};

void TestEditorTooltips::hoverOnlyOverTheText()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n3<-t9:5@Vol");
    const QString error = QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"3<-t9:5@Vol\"");
    // Only the first line of the hover is compared, because a hint can follow the message under
    // it.
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 1, 3)).section('\n', 0, 0), error);
    // Beside the text on its right, and in the blank area below the last line: nothing.
    const QPoint end = overBlock(editor, 1, 11);
    // Column 11 is the end of "3<-t9:5@Vol", so 60 pixels further right there is no character,
    // though the height is still that of the wrong line.
    QCOMPARE(editor.hoverTextAt(end + QPoint(60, 0)), QString());
    QCOMPARE(editor.hoverTextAt(end + QPoint(0, 80)), QString());
}

void TestEditorTooltips::hoverDescribesValidRules()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n5<-t2:9@Vol[100]\n");
    editor.refreshWarnings();
    // 7 takes no ax from 5, and none of 9 to 12 takes t1: a warning for each destination.
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 0)).split('\n'),
             QStringList({QString::fromUtf8("envía t1, ax (máscara 129) a 7 y 9–12"),
                          QString::fromUtf8("Aviso: el dispositivo 7 no tiene una regla de recepción para ax de 5, así "
                                            "que lo enviado se pierde (falta una regla como 7<-ax:5@Vol)"),
                          QString::fromUtf8("Aviso: ningún dispositivo de 9-12 tiene una regla de recepción para t1 de "
                                            "5, así que lo enviado se pierde (falta una regla como 9<-t1:5@Vol)")}));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 1)),
             QString::fromUtf8("recibe t1 de 5 → Vol (código 5), mapeo 10–100"));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 2)), QString::fromUtf8("recibe ax de 5 → Onda1 (código 10)"));
    QCOMPARE(editor.hoverTextAt(overBlock(editor, 3)).section('\n', 0, 0),
             QString::fromUtf8("recibe t2 de 9 → Vol (código 5), mapeo 100"));
    // No rule of 9 sends t2 to 5, so a warning stands under the description of this valid rule.
    QVERIFY(editor.hoverTextAt(overBlock(editor, 3)).section('\n', 1).startsWith("Aviso: el dispositivo 9"));
}

// The hover over a wrong line and the tooltip of its mark in the gutter both show the hint,
// in italics under the message; the gutter's tooltip names every warning of its line too.
void TestEditorTooltips::tooltipsShowHints()
{
    ShownEditor shown;
    RuleEditor &editor = shown.editor;
    editor.setText("5->t1:7\n7<-T1:5@Vol\n9<-t1:5@Vol\n");
    editor.refreshWarnings();
    const QString hint = QString::fromUtf8("<i>¿quiso decir t1?");
    // A help event carries its position in the receiver's own coordinates, and overBlock gives the
    // viewport's, so the point is mapped to the editor first.
    QHelpEvent overText(QEvent::ToolTip, editor.viewport()->mapTo(&editor, overBlock(editor, 1)),
                        editor.mapToGlobal(overBlock(editor, 1)));
    QApplication::sendEvent(&editor, &overText);
    // The tooltip holds the text after glued() and HTML escaping, so the expected words go through
    // the same two steps before the search.
    QVERIFY2(QToolTip::text().contains(TipText::glued(QString::fromUtf8("¿quiso decir t1?")).toHtmlEscaped()),
             qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().contains(QStringLiteral("<i>")));

    QWidget *gutter = nullptr;
    for (QWidget *child : editor.findChildren<QWidget *>()) {
        if (child->accessibleName() == QString::fromUtf8("Números de línea"))
            gutter = child;
    }
    QVERIFY(gutter);
    const int y = overBlock(editor, 1).y();
    const QVector<Diagnostic> error = editor.diagnosticsBeside(y);
    QCOMPARE(error.size(), 1);
    QCOMPARE(error.first().hint.left(16), QString::fromUtf8("¿quiso decir t1?"));
    QHelpEvent overMark(QEvent::ToolTip, QPoint(4, y), gutter->mapToGlobal(QPoint(4, y)));
    QApplication::sendEvent(gutter, &overMark);
    QVERIFY(QToolTip::text().contains(TipText::glued(error.first().message).toHtmlEscaped()));
    const QVector<Diagnostic> warnings = editor.diagnosticsBeside(overBlock(editor, 2).y());
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().severity, Diagnostic::Severity::Warning);
    QVERIFY(editor.diagnosticsBeside(overBlock(editor, 0).y()).size() == 1);
    QVERIFY(editor.diagnosticsBeside(overBlock(editor, 3).y() + 200).isEmpty());
}

void TestEditorTooltips::tipsBreakOnlyBetweenTokens_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("send rule") << "5->t1,ax,ay,az,gx,gy,gz:7,9-12,130-254";
    QTest::newRow("receive rule") << "7<-t9:5@Vol[10,100] # una nota larga con palabras";
    QTest::newRow("mapping") << "7<-t1:5@ReproDetener[100,127]";
    QTest::newRow("outside the first plane") << QString::fromUtf8("5->t1:\U0001F3B5\U0001F3B5\U0001F3B5,7 # \U0001D11E");
    // clang-format on
}

// Laid out at every width from that of its widest token on, a tooltip's lines end only where
// a line may break: at white space, or after "," or ":" outside brackets.
void TestEditorTooltips::tipsBreakOnlyBetweenTokens()
{
    QFETCH(QString, text);
    const RuleLine rule = RuleLine::read(text);
    Diagnostic diagnostic;
    diagnostic.message = rule.isError() ? FaultTable::sentence(rule.fault.kind, 12, text)
                                        : QStringLiteral("Error: x 12 \"") + text + '"';
    diagnostic.hint = QString::fromUtf8("Una regla de envío se escribe ID->sensores:destinos, p. ej. 5->t1,ax:7,9-12.");
    const QString html = TipText::html(QVector<Diagnostic>{diagnostic});
    const QString plain = diagnostic.message + diagnostic.hint;
    int widest = 0;
    // Splitting at white space and at U+200B, which glued() leaves where a break is allowed, gives
    // the pieces that must stay whole.
    for (const QString &token : TipText::glued(plain).split(QRegularExpression("[\\s\\x{200b}]")))
        widest = qMax(widest, QFontMetrics(QApplication::font()).horizontalAdvance(token));
    // Below the widest token's width the layout would have to cut a token. The extra 12 pixels
    // leave room for the document's margin, 4 on each side by default.
    for (int width = widest + 12; width <= 700; width += 15) {
        QTextDocument layout;
        layout.setHtml(html);
        layout.setTextWidth(width);
        // Asking for the size makes Qt finish the layout, so the lines can be read below; the
        // value is not needed.
        layout.size();
        QString joined;
        for (QTextBlock block = layout.begin(); block.isValid(); block = block.next()) {
            const QString blockText = block.text();
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                QString line = blockText.mid(block.layout()->lineAt(i).textStart(),
                                             block.layout()->lineAt(i).textLength());
                line.remove(QChar(0x2060)).remove(QChar(0x200b));
                if (!joined.isEmpty() && i > 0) {
                    const QChar before = joined.at(joined.size() - 1);
                    const QChar after = line.isEmpty() ? QChar(' ') : line.at(0);
                    int brackets = 0;
                    // A positive sum means an open bracket. After "Vol[10," it is 1, so the comma
                    // allows no break; after "ax:7," it is 0, and the line may end there.
                    for (QChar c : joined)
                        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
                    const bool allowed = before.isSpace() || after.isSpace()
                                      || (brackets == 0 && (before == ',' || before == ':'));
                    QVERIFY2(allowed,
                             qPrintable(
                                 QStringLiteral("%1: ...%2 | %3...").arg(width).arg(joined.right(12), line.left(12))));
                }
                joined += line;
            }
        }
        QCOMPARE(joined, plain);
    }
}

QTEST_MAIN(TestEditorTooltips)
#include "tst_editortooltips.moc"
