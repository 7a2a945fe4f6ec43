// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: line numbers, the marks and hover texts while typing, routing warnings.
#include "linediagnostics.h"
#include "routingcheck.h"
#include "ruleeditor.h"
#include "rulehighlighter.h"
#include "verifier.h"

#include <QTextBlock>
#include <QtTest>

namespace {

QString hoverText(RuleEditor &editor, int blockNumber)
{
    const QTextBlock block = editor.document()->findBlockByNumber(blockNumber);
    const auto *diagnostics = static_cast<const LineDiagnostics *>(block.userData());
    if (!diagnostics)
        return QString();
    QStringList texts = diagnostics->errors;
    for (const QString &warning : diagnostics->warnings)
        texts << "Aviso: " + warning;
    return texts.join('\n');
}

bool hasWavyUnderline(RuleEditor &editor, int blockNumber, const QColor &colour)
{
    const QTextBlock block = editor.document()->findBlockByNumber(blockNumber);
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline && range.format.underlineColor() == colour)
            return true;
    }
    return false;
}

const QColor errorColour("#e00000");
const QColor warningColour("#d49a00");

} // namespace

class TestRuleEditor : public QObject
{
    Q_OBJECT
private slots:
    void gutterFollowsLineCount();
    void marksEqualVerification_data();
    void marksEqualVerification();
    void lineNumbersCountEveryBreak();
    void routingWarnings_data();
    void routingWarnings();
    void warningsInTheEditor();
    void hoverTextAtPoint();
    void errorMarkOutlivesRepainting();
};

void TestRuleEditor::gutterFollowsLineCount()
{
    RuleEditor editor;
    editor.show();
    const int small = editor.line_number_area_width();
    editor.setPlainText(QString("a b\n").repeated(120));
    const int wider = editor.line_number_area_width();
    QVERIFY(wider > small);
    editor.zoomIn(4);
    QVERIFY(editor.line_number_area_width() > wider);
}

void TestRuleEditor::marksEqualVerification_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("good send") << "5->t1,ax:7,9-12";
    QTest::newRow("good receive with comment") << "7<-t1:5@Vol[10,100] # volumen";
    QTest::newRow("comment") << "   # 5->t1:7";
    QTest::newRow("free text") << "hola, mundo";
    QTest::newRow("blank") << "   ";
    QTest::newRow("error_single word") << "abc";
    QTest::newRow("error_sensor") << "5->T1:7";
    QTest::newRow("error_destination 255") << "5->t1:255";
    QTest::newRow("error_four ranges") << "5->t1:7,8,9,10";
    QTest::newRow("error_action") << "3<-t1:5@Vol[1,2,3]";
    QTest::newRow("error_mapping") << "3<-t1:5@Vol[128]";
}

void TestRuleEditor::marksEqualVerification()
{
    QFETCH(QString, line);
    RuleEditor editor;
    // The line sits on line 3, after a rule and a comment.
    editor.setPlainText("2->t1:3\n# x\n" + line + "\n");
    const VerificationResult result = Verifier::verify(editor.toPlainText());
    QCOMPARE(hoverText(editor, 2), result.error ? result.message : QString());
    QCOMPARE(hasWavyUnderline(editor, 2, errorColour), result.error);
    QVERIFY(!hasWavyUnderline(editor, 0, errorColour));
}

void TestRuleEditor::lineNumbersCountEveryBreak()
{
    RuleEditor editor;
    // A vertical tab inside a block starts a new line for the verification pass.
    editor.setPlainText(QString("5->t1:7\v# x\nabc"));
    QCOMPARE(hoverText(editor, 1), QString::fromUtf8("Error: sintáxis en línea 3 \"abc\""));
    QCOMPARE(Verifier::verify(editor.toPlainText()).message, hoverText(editor, 1));
    editor.mark_error_line(3);
    QCOMPARE(editor.textCursor().blockNumber(), 1);
}

void TestRuleEditor::routingWarnings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("sender and receiver meet") << "5->t1:7\n7<-t1:5@Vol\n" << QStringList{};
    QTest::newRow("descending range covers") << "5->t1:9-3\n7<-t1:5@Vol\n" << QStringList{};
    QTest::newRow("one heard sensor is enough") << "5->t1,ax:7\n7<-ax:5@Vol\n" << QStringList{};
    QTest::newRow("receive never fires")
        << "5->t1:8\n7<-t1:5@Vol\n8<-t1:5@Play\n"
        << QStringList{QString::fromUtf8("2: el dispositivo 5 no envía t1 al dispositivo 7, así que esta regla nunca se "
                                         "activa (falta una regla de envío como 5->t1:7)")};
    QTest::newRow("send into the void")
        << "5->t1,ax:7-9\n7<-gz:5@Vol\n"
        << QStringList{QString::fromUtf8("1: ningún destino tiene una regla de recepción para t1,ax de 5, así que lo "
                                         "enviado se pierde (falta una regla como 7<-t1:5@Vol)"),
                       QString::fromUtf8("2: el dispositivo 5 no envía gz al dispositivo 7, así que esta regla nunca se "
                                         "activa (falta una regla de envío como 5->gz:7)")};
    QTest::newRow("wrong lines are not warned") << "5->t1:1\n7<-t1:5@Vol[200]\n" << QStringList{};
}

void TestRuleEditor::routingWarnings()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    QStringList found;
    for (const RoutingCheck::Warning &warning : RoutingCheck::check(text))
        found << QString::number(warning.line) + ": " + warning.message;
    QCOMPARE(found, warnings);
}

void TestRuleEditor::warningsInTheEditor()
{
    RuleEditor editor;
    editor.setPlainText("5->t1:7\n7<-t1:5@Vol\n");
    editor.refresh_warnings();
    QVERIFY(!hasWavyUnderline(editor, 1, warningColour));
    // Changing the sender breaks the route; the mark follows once the pause has passed.
    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(" # ahora");
    QTextCursor sender(editor.document()->findBlockByNumber(0));
    sender.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    sender.insertText("6");
    QTRY_VERIFY(hasWavyUnderline(editor, 1, warningColour));
    QVERIFY(hoverText(editor, 1).startsWith("Aviso: el dispositivo 5 no envía t1"));
    // Verification is not changed by warnings.
    QVERIFY(!Verifier::verify(editor.toPlainText()).error);
}

void TestRuleEditor::hoverTextAtPoint()
{
    RuleEditor editor;
    editor.resize(400, 300);
    editor.show();
    editor.setPlainText("5->t1:7\n3<-t9:5@Vol\n");
    const QRect second = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(1)));
    QCOMPARE(editor.diagnostics_at(second.center()),
             QString::fromUtf8("Error: el sensor no es válido. En la línea 2 \"3<-t9:5@Vol\""));
    const QRect first = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(0)));
    QCOMPARE(editor.diagnostics_at(first.center()), QString());
}

void TestRuleEditor::errorMarkOutlivesRepainting()
{
    RuleEditor editor;
    editor.setPlainText("5->t1:7\n7<-t1:5@Vol\n3<-t9:5@Vol\n");
    editor.refresh_warnings();
    editor.mark_error_line(3);
    // A change of routing repaints line 2; only an edit removes the mark.
    editor.highlighter()->set_warnings({{2, "aviso"}});
    QVERIFY(hasWavyUnderline(editor, 1, warningColour));
    QVERIFY(editor.has_error_mark());
    editor.textCursor().insertText("x");
    QVERIFY(!editor.has_error_mark());
}

QTEST_MAIN(TestRuleEditor)
#include "tst_ruleeditor.moc"
