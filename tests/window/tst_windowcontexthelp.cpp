// SPDX-License-Identifier: GPL-3.0-or-later
// F1 as context help: the reference opens at the entry of the name under the cursor, of the
// error or warning of its line, or at its top; as the reference's view shows it.
#include "testwindow.h"

#include "app/window/referencewindow.h"
#include "app/editor/ruleeditor.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

namespace {

// Where the anchor's text starts in the browser's view, in viewport pixels; -1 when the page
// has no such anchor.
int anchorTop(QTextBrowser *browser, const QString &anchor)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().anchorNames().contains(anchor))
                continue;
            QTextCursor cursor(browser->document());
            cursor.setPosition(it.fragment().position());
            return browser->cursorRect(cursor).top();
        }
    }
    return -1;
}

} // namespace

class TestWindowContextHelp : public QObject
{
    Q_OBJECT
private slots:
    void f1ShowsTheEntryOfWhatTheCursorIsOn_data();
    void f1ShowsTheEntryOfWhatTheCursorIsOn();
};

void TestWindowContextHelp::f1ShowsTheEntryOfWhatTheCursorIsOn_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position"); // of the cursor in the text
    QTest::addColumn<QString>("anchor"); // empty: the page's top
    const QString pair = "5->t1,ax:7\n7<-t1:5@Vol[10,100]\n7<-ax:5@Onda1\n";
    QTest::newRow("an action") << pair << 21 << "Vol";
    QTest::newRow("just after an action") << pair << 22 << "Vol";
    QTest::newRow("a sensor") << pair << 7 << "ax";
    QTest::newRow("a sensor of a receive rule") << pair << 14 << "t1";
    QTest::newRow("an action listed in Spanish") << pair << 39 << "Onda1";
    QTest::newRow("an English action") << "5->t1:7\n7<-t1:5@Wave2\n" << 18 << "Wave2";
    QTest::newRow("on the error's part") << "7<-t1:5@Vox\n" << 9 << "action-name";
    QTest::newRow("elsewhere on an error's line") << "7<-t1:5@Vox\n" << 0 << "action-name";
    QTest::newRow("a name on an error's line") << "7<-t9:5@Vol\n" << 9 << "Vol";
    QTest::newRow("the wrong sensor") << "7<-t9:5@Vol\n" << 4 << "sensor-text";
    QTest::newRow("a line without its arrow's part") << "5->t1:\n" << 6 << "empty-destinations";
    QTest::newRow("a warning's line") << "7<-t1:5@Vol\n" << 0 << "unfed";
    QTest::newRow("a sender's ID") << pair << 0 << "";
    QTest::newRow("a comment") << "# Vestíbulo\n" << 5 << "";
    QTest::newRow("an empty document") << "" << 0 << "";
    // clang-format on
}

void TestWindowContextHelp::f1ShowsTheEntryOfWhatTheCursorIsOn()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, anchor);
    TestWindow window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Open once away from the top, so that F1 must move the view.
    window.editor()->setPlainText("7<-t1:5@Vox\n");
    // F1's entry, as the key triggers it from whichever window has the keyboard.
    QAction *f1 = entry(window, "Ay&uda", "Referencia del lenguaje");
    QCOMPARE(f1->shortcut(), QKeySequence(Qt::Key_F1));
    f1->trigger();
    auto *reference = window.findChild<ReferenceWindow *>();
    QVERIFY(reference);
    QVERIFY(QTest::qWaitForWindowExposed(reference));
    QTextBrowser *browser = reference->browser();
    QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);

    window.editor()->setPlainText(text);
    QTextCursor cursor = window.editor()->textCursor();
    cursor.setPosition(position);
    window.editor()->setTextCursor(cursor);
    f1->trigger();
    if (anchor.isEmpty()) {
        QTRY_COMPARE(browser->verticalScrollBar()->value(), 0);
        return;
    }
    // The entry's anchor is at the top of the view.
    QTRY_VERIFY2(anchorTop(browser, anchor) >= 0 && anchorTop(browser, anchor) < browser->viewport()->height() / 8,
                 qPrintable(QStringLiteral("%1 at %2").arg(anchor).arg(anchorTop(browser, anchor))));
}

QTEST_MAIN(TestWindowContextHelp)
#include "tst_windowcontexthelp.moc"
