// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ay&uda" menu: the language reference beside the editor, its names and its examples;
// and what an empty new document and Verificar tell someone new to the program.
#include "testwindow.h"
#include "textpixels.h"

#include "app/window/exampledocuments.h"
#include "app/window/referencewindow.h"
#include "app/window/sideplacement.h"
#include "app/editor/ruleeditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

ReferenceWindow *openReference(TestWindow &window)
{
    window.show_reference();
    auto *reference = window.findChild<ReferenceWindow *>();
    if (reference && !QTest::qWaitForWindowExposed(reference))
        return nullptr;
    return reference;
}

// Where a user clicks a link of the reference, scrolled into view; (-1, -1) when there is no
// such link.
QPoint linkPoint(QTextBrowser *browser, const QString &href)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            browser->ensureCursorVisible();
            return browser->cursorRect(cursor).center() + QPoint(1, 0);
        }
    }
    return QPoint(-1, -1);
}

void clickLink(ReferenceWindow *reference, const QString &href)
{
    const QPoint point = linkPoint(reference->browser(), href);
    QVERIFY2(point.x() >= 0, qPrintable("no link " + href));
    QTest::mouseClick(reference->browser()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

QAction *exampleEntry(TestWindow &window, const QString &title)
{
    for (QAction *action : entry(window, "Ay&uda", "Ejemplos")->menu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

class TestWindowHelp : public QObject
{
    Q_OBJECT
private slots:
    void f1OpensTheReferenceWithoutBlockingTyping();
    void referenceOpensBesideTheWindow_data();
    void referenceOpensBesideTheWindow();
    void referenceShownAgainKeepsBeside();
    void screenSharedWithTheReference_data();
    void screenSharedWithTheReference();
    void clickingANameInsertsIt_data();
    void clickingANameInsertsIt();
    void examplesOpenAsUntitledDocuments_data();
    void examplesOpenAsUntitledDocuments();
    void examplesKeepUnsavedWork();
    void searchFindsAndGoesRound();
    void searchShowsMatchesInTheMiddle();
    void placeholderOnlyOnAnUntitledDocument();
    void placeholderDrawnAtFirstStart();
    void verifySaysWhyItAsksForAName();

private:
    QTemporaryDir m_dir;
};

void TestWindowHelp::f1OpensTheReferenceWithoutBlockingTyping()
{
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->setFocus();
    QTest::keyClick(window.editor(), Qt::Key_F1);
    auto *reference = window.findChild<ReferenceWindow *>();
    QVERIFY(reference);
    QTRY_VERIFY(reference->isVisible());
    QVERIFY(!reference->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(reference->browser()->toPlainText().contains("Reglas de recepción"));
    // The editor keeps the keyboard, and the reference stays open while one types.
    QCOMPARE(QApplication::activeWindow(), &window);
    QVERIFY(window.editor()->hasFocus());
    QTest::keyClicks(window.editor(), "5->t1:7");
    QCOMPARE(window.editor()->text(), QStringLiteral("5->t1:7"));
    QVERIFY(reference->isVisible());
    // F1 again shows the same window; Escape in it closes it, the text stays and the editor
    // has the keyboard again.
    QTest::keyClick(window.editor(), Qt::Key_F1);
    QCOMPARE(window.findChildren<ReferenceWindow *>().size(), 1);
    reference->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), reference);
    QTest::keyClick(reference->searchField(), Qt::Key_Escape);
    QVERIFY(!reference->isVisible());
    QCOMPARE(window.editor()->text(), QStringLiteral("5->t1:7"));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QVERIFY(window.editor()->hasFocus());
}

void TestWindowHelp::referenceOpensBesideTheWindow_data()
{
    // clang-format off
    QTest::addColumn<QRect>("main"); // the main window's geometry; none: maximized
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("mainChanges");
    // On the test's screen, 800 × 600.
    QTest::newRow("room on the right") << QRect(2, 2, 340, 500) << "right" << false;
    QTest::newRow("room on the left only") << QRect(440, 40, 356, 500) << "left" << false;
    QTest::newRow("no room: the window narrows") << QRect(100, 50, 640, 500) << "right" << true;
    QTest::newRow("maximized") << QRect() << "right" << true;
    // clang-format on
}

// The reference is a tool window of the main window, which keeps it above it when the
// editor is clicked, and it opens beside it, never over the editor: the main window makes
// room when the screen has none.
void TestWindowHelp::referenceOpensBesideTheWindow()
{
    QFETCH(QRect, main);
    QFETCH(QString, side);
    QFETCH(bool, mainChanges);
    TestWindow window;
    if (main.isNull()) {
        window.showMaximized();
    } else {
        window.setGeometry(main);
        window.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.frameGeometry();
    ReferenceWindow *reference = openReference(window);
    QVERIFY(reference);
    QCOMPARE(reference->windowType(), Qt::Tool);
    QCOMPARE(reference->windowHandle()->transientParent(), window.windowHandle());
    const QRect mainFrame = window.frameGeometry();
    const QRect referenceFrame = reference->frameGeometry();
    QCOMPARE(mainFrame != before, mainChanges);
    QVERIFY2(!referenceFrame.intersects(mainFrame), qPrintable(QString("%1,%2 %3x%4")
                                                                   .arg(referenceFrame.x())
                                                                   .arg(referenceFrame.y())
                                                                   .arg(referenceFrame.width())
                                                                   .arg(referenceFrame.height())));
    QVERIFY(window.screen()->availableGeometry().contains(referenceFrame));
    QVERIFY(side == "right" ? referenceFrame.left() > mainFrame.right() : referenceFrame.right() < mainFrame.left());
    QCOMPARE(referenceFrame.top(), mainFrame.top());
    QVERIFY(reference->width() >= 340);
    // The editor keeps the larger part of the screen.
    QVERIFY(window.editor()->width() > reference->width() / 2);
}

// Shown again, it stays where the user left it, unless the main window has come over that
// place meanwhile: then it goes beside it again.
void TestWindowHelp::referenceShownAgainKeepsBeside()
{
    TestWindow window;
    window.setGeometry(2, 2, 340, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ReferenceWindow *reference = openReference(window);
    reference->move(reference->x(), 90);
    const QRect left = reference->frameGeometry();
    reference->close();
    window.show_reference();
    QCOMPARE(reference->frameGeometry(), left);
    reference->close();
    window.showMaximized();
    QTRY_VERIFY(window.frameGeometry().intersects(left));
    window.show_reference();
    QVERIFY(reference->isVisible());
    QVERIFY(!reference->frameGeometry().intersects(window.frameGeometry()));
    QVERIFY(window.screen()->availableGeometry().contains(reference->frameGeometry()));
}

void TestWindowHelp::screenSharedWithTheReference_data()
{
    // clang-format off
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("mainAfter");
    QTest::addColumn<QRect>("reference");
    QTest::newRow("1280 x 800 window, full screen wide")
        << QRect(0, 0, 1280, 776) << QRect(0, 0, 1280, 776) << QRect(0, 0, 660, 776) << QRect(660, 0, 620, 776);
    QTest::newRow("1280 x 800 window centred on a wider screen: it moves aside")
        << QRect(0, 0, 1920, 1050) << QRect(320, 125, 1280, 800) << QRect(20, 125, 1280, 800)
        << QRect(1300, 125, 620, 800);
    QTest::newRow("room on the right, at most 620 wide")
        << QRect(0, 0, 1920, 1050) << QRect(0, 100, 1000, 800) << QRect(0, 100, 1000, 800)
        << QRect(1000, 100, 620, 800);
    QTest::newRow("a window taller than the screen")
        << QRect(0, 0, 1920, 1050) << QRect(0, -20, 1000, 1200) << QRect(0, -20, 1000, 1200)
        << QRect(1000, 0, 620, 1050);
    // clang-format on
}

void TestWindowHelp::screenSharedWithTheReference()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(QRect, mainAfter);
    QFETCH(QRect, reference);
    const SidePlacement::Frames frames = SidePlacement::beside(screen, main, 420, 620, 300);
    QCOMPARE(frames.owner, mainAfter);
    QCOMPARE(frames.side, reference);
}

void TestWindowHelp::clickingANameInsertsIt_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    // As the insertion menus type them: actions with brackets for the mapping, but for the
    // three that take none; names of either language.
    QTest::newRow("sensor") << "ax" << "5->" << "5->ax" << 5;
    QTest::newRow("action") << "Vol" << "7<-t1:5@" << "7<-t1:5@Vol[]" << 12;
    QTest::newRow("action without mapping") << "Detener" << "7<-t1:5@" << "7<-t1:5@Detener" << 15;
    QTest::newRow("english action") << "Wave2" << "7<-t1:5@" << "7<-t1:5@Wave2[]" << 14;
    QTest::newRow("spanish only") << "Delay1" << "7<-t1:5@" << "7<-t1:5@Delay1[]" << 15;
    // clang-format on
}

void TestWindowHelp::clickingANameInsertsIt()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->setPlainText(before);
    window.editor()->moveCursor(QTextCursor::End);
    ReferenceWindow *reference = openReference(window);
    // The reference has the keyboard, as after a click into it.
    reference->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), reference);
    clickLink(reference, "insertar:" + name);
    QCOMPARE(window.editor()->text(), after);
    QCOMPARE(window.editor()->textCursor().position(), cursor);
    // Back to the editor, to type on: the next key goes where the window system sends it,
    // and lands there. The reference stays.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QVERIFY(window.editor()->hasFocus());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_1);
    QCOMPARE(window.editor()->text(), QString(after).insert(cursor, "1"));
    QVERIFY(reference->isVisible());
}

void TestWindowHelp::examplesOpenAsUntitledDocuments_data()
{
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    const QStringList names = ExampleDocuments::names();
    QCOMPARE(names.size(), QDir(QUIMBELO_SOURCE_DIR "/examples").entryList({"*.qcf"}).size());
    for (const QString &name : names) {
        QFile file(QUIMBELO_SOURCE_DIR "/examples/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QTest::addRow("menu %s", qPrintable(name)) << "menu" << ExampleDocuments::title(name) << text;
        QTest::addRow("reference %s", qPrintable(name)) << "link" << "ejemplo:" + name << text;
    }
    // An example of the reference itself, from its "Abrir como documento nuevo".
    const QString rule = "7<-t1:5@Vol[10,100]\n";
    QTest::newRow("reference block") << "link" << "abrir:" + QString::fromLatin1(QUrl::toPercentEncoding(rule)) << rule;
    // clang-format on
}

// Whatever the document was, an example comes as a new untitled, unmodified document, so
// that saving asks for a name and never writes over the installed copy.
void TestWindowHelp::examplesOpenAsUntitledDocuments()
{
    QFETCH(QString, how);
    QFETCH(QString, which);
    QFETCH(QString, text);
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->setPlainText("5->t1:7\n");
    QVERIFY(window._save_to_path(m_dir.filePath("mio.qcf")));
    if (how == "menu") {
        QAction *action = exampleEntry(window, which);
        QVERIFY(action);
        action->trigger();
    } else {
        clickLink(openReference(window), which);
    }
    QCOMPARE(window.editor()->text(), text);
    QVERIFY(!window.path());
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título | Quimbelo Configurador"));
    QVERIFY(!window.editor()->document()->isModified());
    QCOMPARE(window.questions, 0);
    QCOMPARE(fileBytes(m_dir.filePath("mio.qcf")), QByteArray("5->t1:7\n"));
    window.savePaths << m_dir.filePath("copia");
    QVERIFY(window.file_save());
    QCOMPARE(*window.path(), m_dir.filePath("copia.qcf"));
    QCOMPARE(fileBytes(*window.path()), text.toUtf8());
}

// The unsaved-changes question guards the current work: Cancelar keeps it, Descartar lets
// the example in.
void TestWindowHelp::examplesKeepUnsavedWork()
{
    TestWindow window;
    window.editor()->insertPlainText("5->t1:7\n");
    QAction *example = exampleEntry(window, "Dos dispositivos");
    QVERIFY(example);
    window.answers << TestWindow::UnsavedAnswer::Cancel;
    example->trigger();
    QCOMPARE(window.questions, 1);
    QCOMPARE(window.editor()->text(), QStringLiteral("5->t1:7\n"));
    QVERIFY(window.editor()->document()->isModified());
    window.answers << TestWindow::UnsavedAnswer::Discard;
    example->trigger();
    QCOMPARE(window.questions, 2);
    QVERIFY(window.editor()->text().startsWith("# Dos dispositivos"));
    // An example is named, never reached by a path into the program's other resources.
    QCOMPARE(ExampleDocuments::text("../referencia/lenguaje.html"), QString());
    QCOMPARE(ExampleDocuments::text("no-existe.qcf"), QString());
}

void TestWindowHelp::searchFindsAndGoesRound()
{
    TestWindow window;
    window.show();
    ReferenceWindow *reference = openReference(window);
    QTest::keyClicks(reference->searchField(), "MAPEO");
    const QTextCursor first = reference->browser()->textCursor();
    QCOMPARE(first.selectedText().toLower(), QStringLiteral("mapeo"));
    QVERIFY(reference->messageLabel()->isHidden());
    // Enter walks through the matches and comes round to the first again.
    QList<int> seen = {first.selectionStart()};
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(reference->searchField(), Qt::Key_Return);
        const int at = reference->browser()->textCursor().selectionStart();
        if (at == seen.first())
            break;
        QVERIFY(at > seen.last());
        seen << at;
    }
    QVERIFY(seen.size() > 3);
    QCOMPARE(reference->browser()->textCursor().selectionStart(), seen.first());
    // Shift+Enter goes back: to the last match.
    QTest::keyClick(reference->searchField(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(reference->browser()->textCursor().selectionStart(), seen.last());
    reference->searchField()->clear();
    QTest::keyClicks(reference->searchField(), "zzzz");
    QVERIFY(reference->messageLabel()->isVisible());
    QCOMPARE(reference->messageLabel()->text(), QStringLiteral("'zzzz' no encontrado."));
}

// Each match stands in the middle of the view, with the text round it to read; only where
// the page begins or ends can it not.
void TestWindowHelp::searchShowsMatchesInTheMiddle()
{
    TestWindow window;
    window.show();
    ReferenceWindow *reference = openReference(window);
    QTextBrowser *browser = reference->browser();
    const QScrollBar *bar = browser->verticalScrollBar();
    const int middle = browser->viewport()->height() / 2;
    const int line = browser->fontMetrics().lineSpacing();
    QTest::keyClicks(reference->searchField(), "Vol");
    int centred = 0;
    for (int i = 0; i < 60; ++i) {
        const int y = browser->cursorRect().center().y();
        QVERIFY(y >= 0 && y < browser->viewport()->height());
        if (bar->value() > bar->minimum() && bar->value() < bar->maximum()) {
            QVERIFY2(qAbs(y - middle) <= line, qPrintable(QString("%1 against %2").arg(y).arg(middle)));
            ++centred;
        }
        QTest::keyClick(reference->searchField(), Qt::Key_Return);
    }
    QVERIFY(centred > 20);
}

// Only an empty untitled document shows the hint; it is never part of the text.
void TestWindowHelp::placeholderOnlyOnAnUntitledDocument()
{
    TestWindow window;
    QVERIFY(window.editor()->placeholderText().contains("F1"));
    QVERIFY(window.editor()->placeholderText().contains("Ejemplos"));
    QVERIFY(window.editor()->document()->isEmpty());
    window.savePaths << m_dir.filePath("vacio");
    QVERIFY(window.file_save());
    QCOMPARE(fileBytes(m_dir.filePath("vacio.qcf")), QByteArray());
    QCOMPARE(window.editor()->placeholderText(), QString());
    entry(window, "&Archivo", "Nuevo")->trigger();
    QVERIFY(!window.editor()->placeholderText().isEmpty());
    QTest::keyClicks(window.editor(), "5");
    QCOMPARE(window.editor()->text(), QStringLiteral("5"));
}

// The empty window at first start draws its placeholder exactly as a new document does after
// Nuevo: Qt works out whether to draw it only when the text changes.
void TestWindowHelp::placeholderDrawnAtFirstStart()
{
    // A cursor that never blinks is drawn the same in both pictures.
    QApplication::setCursorFlashTime(0);
    TestWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage firstStart = window.editor()->viewport()->grab().toImage();
    entry(window, "&Archivo", "Nuevo")->trigger();
    const QImage afterNew = window.editor()->viewport()->grab().toImage();
    QCOMPARE(firstStart.size(), afterNew.size());
    QCOMPARE(TextPixels::differingPixels(firstStart, afterNew), 0);
    // And there is a placeholder to see: ink over far more than a cursor's line.
    int inked = 0;
    for (int y = 0; y < firstStart.height(); ++y)
        for (int x = 0; x < firstStart.width(); ++x)
            inked += firstStart.pixelColor(x, y).lightness() < 192;
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
}

// Verificar on an untitled document saves it first: the console says so while the name is
// asked for, and the verification's own text then stands as ever.
void TestWindowHelp::verifySaysWhyItAsksForAName()
{
    TestWindow window;
    window.editor()->setPlainText("5->t1:7\n7<-t1:5@Vol\n");
    QString duringQuestion;
    window.onAskSavePath = [&] { duringQuestion = window.console()->toPlainText(); };
    window.verify();
    QCOMPARE(duringQuestion,
             QString::fromUtf8("Antes de verificar, las reglas se guardan en un archivo: elija su nombre.\n"));
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("Analizando...\nVerificado... OK.\n"));

    window.savePaths << m_dir.filePath("con-nombre");
    window.verify();
    duringQuestion.clear();
    window.verify();
    QCOMPARE(duringQuestion, QString());
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("Analizando...\nVerificado... OK.\n"));
}

QTEST_MAIN(TestWindowHelp)
#include "tst_windowhelp.moc"
