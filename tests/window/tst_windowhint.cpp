// SPDX-License-Identifier: GPL-3.0-or-later
// The hint of a failed Verificar on the bar under the console: made when first needed, drawn
// beside the console's lines, which stay as they were, dimmed by an edit, gone with the next
// result.
#include "testwindow.h"
#include "textpixels.h"

#include "app/editor/ruleeditor.h"
#include "app/editor/tiptext.h"
#include "app/window/hintbar.h"
#include "language/verifier.h"

#include <QLayout>
#include <QPushButton>
#include <QSet>

namespace {

HintBar *shownBar(QWidget &window)
{
    auto *bar = window.findChild<HintBar *>();
    return bar && bar->isVisibleTo(&window) ? bar : nullptr;
}

void verify(TestWindow &window)
{
    entry(window, "&Configurar", "Verificar")->trigger();
}

} // namespace

class TestWindowHint : public QObject
{
    Q_OBJECT
private slots:
    void nothingOfItAtStart();
    void hintBesideTheConsole_data();
    void hintBesideTheConsole();
    void nextResultTakesItAway();
    void editDimsIt();
    void corregirIsOneStepToUndo_data();
    void corregirIsOneStepToUndo();
    void noCorregirWithoutOneClearFix();
};

// A window that never fails a verification builds no bar.
void TestWindowHint::nothingOfItAtStart()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.findChild<HintBar *>(), nullptr);
    window.editor()->setText("5->t1:7\n7<-t1:5@Vol\n");
    verify(window);
    QCOMPARE(window.findChild<HintBar *>(), nullptr);
}

void TestWindowHint::hintBesideTheConsole_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("a sensor in capitals") << "5->t1:7\n7<-T1:5@Vol\n";
    QTest::newRow("too many destinations") << "5->t1:7,8,9,10\n";
    QTest::newRow("a quote in the line") << "5->t1:7\n7<-t1:5@\"Vol\"\n";
    // A hint that names qcf(5) for the terminal names F1 here.
    QTest::newRow("an action far from any") << "5->t1:7\n7<-t1:5@Xyzzy\n";
    // clang-format on
}

// The console shows exactly what Verificar printed; the hint is on the bar under it, and the
// bar is what the window draws there.
void TestWindowHint::hintBesideTheConsole()
{
    QFETCH(QString, text);
    TestWindow window;
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.editor()->setText(text);
    verify(window);

    const VerificationResult expected = Verifier::verify(text);
    QVERIFY(!expected.hint.isEmpty());
    QCOMPARE(window.console()->toPlainText(), expected.console);
    QVERIFY(!window.console()->toPlainText().contains(expected.hint));
    HintBar *bar = shownBar(window);
    QVERIFY(bar);
    QCOMPARE(bar->text(), TipText::windowHint(expected.hint));
    QVERIFY(!bar->text().contains("qcf(5)"));
    const QRect console(window.console()->mapTo(&window, QPoint()), window.console()->size());
    window.centralWidget()->layout()->activate();
    const QRect area(bar->mapTo(&window, QPoint()), bar->size());
    QVERIFY(area.top() >= console.bottom());
    QVERIFY(window.rect().contains(area));

    // Drawn: the window's picture, where the bar lies, is the bar's own drawing, and that
    // holds the hint's text, not a blank.
    const QImage shown = window.grab().toImage().copy(area);
    const QImage alone = bar->grab().toImage();
    QCOMPARE(shown.size(), alone.size());
    QCOMPARE(TextPixels::differingPixels(shown, alone), 0);
    QSet<QRgb> colours;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x)
            colours.insert(alone.pixel(x, y));
    }
    QVERIFY(colours.size() > 4);
    // The editor keeps the focus: the bar takes none of the keys typed into the rules.
    QVERIFY(!bar->fixButton()->hasFocus());
}

// A verification that succeeds, an error without a hint, or a new document take the bar away.
void TestWindowHint::nextResultTakesItAway()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.editor()->setText("5->t1:7\n7<-T1:5@Vol\n");
    verify(window);
    QVERIFY(shownBar(window));
    window.editor()->setText("5->t1:7\n7<-t1:5@Vol\n");
    verify(window);
    QVERIFY(!shownBar(window));

    window.editor()->setText("5->t1:7\n7<-T1:5@Vol\n");
    verify(window);
    QVERIFY(shownBar(window));
    window.editor()->setText("");
    verify(window);
    QCOMPARE(window.console()->toPlainText(), Verifier::verify(QString()).console);
    QVERIFY(!shownBar(window));

    window.editor()->setText("5->t1:7\n7<-T1:5@Vol\n");
    verify(window);
    QVERIFY(shownBar(window));
    window.editor()->document()->setModified(false);
    entry(window, "&Archivo", "Nuevo")->trigger();
    QVERIFY(!shownBar(window));
}

// After an edit the hint speaks of the text verified: it dims, as the console does.
void TestWindowHint::editDimsIt()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.editor()->setText("5->t1:7\n7<-T1:5@Vol\n");
    verify(window);
    HintBar *bar = shownBar(window);
    QVERIFY(bar);
    QVERIFY(!bar->isStale());
    QTextCursor(window.editor()->document()).insertText("# nueva\n");
    QVERIFY(bar->isStale());
    QVERIFY(!bar->fixButton()->isEnabled());
    QVERIFY(shownBar(window));
    verify(window);
    QVERIFY(!bar->isStale());
}

void TestWindowHint::corregirIsOneStepToUndo_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("a sensor in capitals")  << "5->t1:7\n7<-T1:5@Vol\n"        << "5->t1:7\n7<-t1:5@Vol\n";
    QTest::newRow("parentheses")           << "5->t1:7\n7<-t1:5@Vol(10,100)\n" << "5->t1:7\n7<-t1:5@Vol[10,100]\n";
    QTest::newRow("after a line tab")      << "5->t1:7\v7<-T1:5@Vol\n"        << "5->t1:7\v7<-t1:5@Vol\n";
    QTest::newRow("after a wide character") << QString::fromUtf8("# \U0001F3B5\n5->t1:7\n7<-T1:5@Vol\n")
                                           << QString::fromUtf8("# \U0001F3B5\n5->t1:7\n7<-t1:5@Vol\n");
    // clang-format on
}

// "Corregir" makes the hint's edit on the error's line, as one step Ctrl+Z takes back; the
// text then verifies and the bar has gone with its hint.
void TestWindowHint::corregirIsOneStepToUndo()
{
    QFETCH(QString, text);
    QFETCH(QString, fixed);
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.editor()->setText(text);
    verify(window);
    HintBar *bar = shownBar(window);
    QVERIFY(bar);
    QPushButton *fix = bar->fixButton();
    QVERIFY(fix->isVisibleTo(&window));
    QVERIFY(fix->isEnabled());
    QCOMPARE(fix->text(), QStringLiteral("Corregir"));
    QVERIFY2(fix->toolTip().startsWith(QStringLiteral("Corregir: ")), qPrintable(fix->toolTip()));
    const QString console = window.console()->toPlainText();
    QTest::mouseClick(fix, Qt::LeftButton);
    QCOMPARE(window.editor()->text(), fixed);
    QVERIFY(!shownBar(window));
    QCOMPARE(window.console()->toPlainText(), console);
    window.editor()->undo();
    QCOMPARE(window.editor()->text(), text);
    window.editor()->redo();
    QCOMPARE(window.editor()->text(), fixed);
    verify(window);
    QVERIFY(!Verifier::verify(fixed).error);
    QVERIFY(!shownBar(window));
}

// A hint without one clear edit shows no "Corregir"; nor does one whose text was edited since.
void TestWindowHint::noCorregirWithoutOneClearFix()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.editor()->setText("5->t1:7\n1<-t1:5@Vol\n");
    verify(window);
    HintBar *bar = shownBar(window);
    QVERIFY(bar);
    QVERIFY(!bar->fixButton()->isVisibleTo(&window));

    window.editor()->setText("5->t1:7\n7<-T1:5@Vol\n");
    verify(window);
    QVERIFY(bar->fixButton()->isVisibleTo(&window));
    QTextCursor(window.editor()->document()).insertText("# ");
    QVERIFY(!bar->fixButton()->isEnabled());
    QTest::mouseClick(bar->fixButton(), Qt::LeftButton);
    QCOMPARE(window.editor()->text(), QStringLiteral("# 5->t1:7\n7<-T1:5@Vol\n"));
}

QTEST_MAIN(TestWindowHint)
#include "tst_windowhint.moc"
