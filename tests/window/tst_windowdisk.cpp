// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file changed outside while it is open: the bar above the editor, its two
// answers, and the save that asks there instead of writing over the change.
#include "outsidechange.h"
#include "testwindow.h"

#include "app/editor/ruleeditor.h"
#include "app/window/diskchangebar.h"
#include "files/diskwatch.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

const QByteArray opened = "5->t1:7\n";
const QByteArray outside = "5->t1:7\n7<-t1:5@Vol\n"; // what the other program leaves
const QString mine = QStringLiteral("# mío\n5->t1:7\n");

DiskChangeBar *shownBar(QWidget &window)
{
    auto *bar = window.findChild<DiskChangeBar *>();
    return bar && bar->isVisibleTo(&window) ? bar : nullptr;
}

// What the watcher's signals call, as the watcher would after the change; a save asks the
// same itself before it writes.
void deliverWatcherSignal(QWidget &window)
{
    window.findChild<DiskWatch *>()->check();
}

void save(TestWindow &window)
{
    entry(window, "&Archivo", "Guardar")->trigger();
}

} // namespace

class TestWindowDisk : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void outsideChangeNoticed_data();
    void outsideChangeNoticed();
    void everySaveAsks_data();
    void everySaveAsks();
    void deletedFileIsSaidAndSavingRecreatesIt_data();
    void deletedFileIsSaidAndSavingRecreatesIt();
    void ownSavesShowNoBar();
    void reloadIsOneStepToUndo_data();
    void reloadIsOneStepToUndo();
    void unreadableFileIsNotReloaded();
    void answersWaitForTheUpload();

private:
    // Opens the file holding `opened` and, when edit, types `mine`'s first line.
    void open(TestWindow &window, bool edit = true);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;
};

void TestWindowDisk::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = m_dir->filePath("reglas.qcf");
    writeFile(m_file, opened);
}

void TestWindowDisk::open(TestWindow &window, bool edit)
{
    window.openPaths << m_file;
    window.file_open();
    if (edit)
        window.editor()->insertPlainText("# mío\n");
}

void TestWindowDisk::outsideChangeNoticed_data()
{
    // clang-format off
    QTest::addColumn<OutsideChange>("change");
    QTest::addColumn<bool>("bySave"); // noticed by Ctrl+S, or by the watcher before it
    QTest::addColumn<bool>("reload"); // "Recargar", or "Mantener el mío"
    QTest::newRow("renamed over, save asks, reload") << OutsideChange::RenameOver << true << true;
    QTest::newRow("renamed over, save asks, keep mine") << OutsideChange::RenameOver << true << false;
    QTest::newRow("appended, save asks, reload") << OutsideChange::Append << true << true;
    QTest::newRow("appended, save asks, keep mine") << OutsideChange::Append << true << false;
    QTest::newRow("renamed over, watcher, reload") << OutsideChange::RenameOver << false << true;
    QTest::newRow("renamed over, watcher, keep mine") << OutsideChange::RenameOver << false << false;
    QTest::newRow("appended, watcher, reload") << OutsideChange::Append << false << true;
    QTest::newRow("appended, watcher, keep mine") << OutsideChange::Append << false << false;
    // clang-format on
}

void TestWindowDisk::outsideChangeNoticed()
{
    QFETCH(OutsideChange, change);
    QFETCH(bool, bySave);
    QFETCH(bool, reload);
    TestWindow window;
    open(window);
    changeOutside(change, m_file, change == OutsideChange::Append ? outside.mid(opened.size()) : outside);
    if (bySave)
        save(window);
    else
        deliverWatcherSignal(window);

    // Nothing written, nothing modal: a bar above the editor says it and the window goes on.
    DiskChangeBar *bar = shownBar(window);
    QVERIFY(bar);
    QCOMPARE(fileBytes(m_file), outside);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!visibleCriticalBox(window));
    QVERIFY(bar->mapTo(&window, QPoint(0, bar->height())).y() <= window.editor()->mapTo(&window, QPoint()).y());
    // Drawn in the tooltip's colours, apart from the window around it.
    const QPoint margin = bar->mapTo(&window, QPoint(bar->width() - 4, bar->height() / 2));
    QCOMPARE(window.grab().toImage().pixelColor(margin), bar->palette().color(QPalette::ToolTipBase));
    QCOMPARE(bar->text(),
             bySave ? QString::fromUtf8("«reglas.qcf» ha cambiado en el disco fuera de este programa: no se ha "
                                        "guardado, para no borrar ese cambio.")
                    : QString::fromUtf8("«reglas.qcf» ha cambiado en el disco fuera de este programa."));
    QVERIFY(bar->reloadButton()->isVisible());
    QCOMPARE(bar->reloadButton()->text(), "Recargar");
    QCOMPARE(bar->keepButton()->text(), QString::fromUtf8("Mantener el mío"));
    QCOMPARE(window.editor()->text(), mine);
    QVERIFY(window.isWindowModified());
    if (bySave) {
        // Asking again asks, and still writes nothing.
        save(window);
        QVERIFY(shownBar(window));
        QCOMPARE(fileBytes(m_file), outside);
    }

    if (reload) {
        bar->reloadButton()->click();
        QCOMPARE(window.editor()->text(), QString::fromUtf8(outside));
        QVERIFY(!window.isWindowModified());
        QVERIFY(!shownBar(window));
        // Ctrl+Z takes the reload back: what was typed is not lost.
        entry(window, "&Editar", "Deshacer")->trigger();
        QCOMPARE(window.editor()->text(), mine);
        QVERIFY(window.isWindowModified());
        entry(window, "&Editar", "Rehacer")->trigger();
        QVERIFY(!window.isWindowModified());
    } else {
        bar->keepButton()->click();
        QVERIFY(!shownBar(window));
        QCOMPARE(window.editor()->text(), mine);
        // The save that asked goes ahead; without one, the text stays unsaved, and differs
        // from the file even if it was not edited.
        QCOMPARE(fileBytes(m_file), bySave ? mine.toUtf8() : outside);
        QCOMPARE(window.isWindowModified(), !bySave);
    }
    // The answer given, the next save writes without a question.
    window.editor()->moveCursor(QTextCursor::End);
    window.editor()->insertPlainText("# luego\n");
    save(window);
    QVERIFY(!shownBar(window));
    QCOMPARE(fileBytes(m_file), window.editor()->text().toUtf8());
    QVERIFY(!window.isWindowModified());
}

void TestWindowDisk::everySaveAsks_data()
{
    // clang-format off
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("command");
    QTest::newRow("Guardar") << "&Archivo" << "Guardar";
    QTest::newRow("Verificar saves first") << "&Configurar" << "Verificar";
    QTest::newRow("Subir saves first") << "&Configurar" << "Subir";
    QTest::newRow("Nuevo, saving the changes") << "&Archivo" << "Nuevo";
    QTest::newRow("Cerrar, saving the changes") << "&Archivo" << "Cerrar";
    // clang-format on
}

// Every way the window saves the document under its own name stops before a change made
// outside, and the command that wanted the save goes no further than it would after a
// failed save.
void TestWindowDisk::everySaveAsks()
{
    QFETCH(QString, menu);
    QFETCH(QString, command);
    TestWindow window({{"127.0.0.2"}});
    open(window);
    changeOutside(OutsideChange::Append, m_file, outside.mid(opened.size()));
    window.answers << TestWindow::UnsavedAnswer::Save;
    entry(window, menu, command)->trigger();
    QCOMPARE(fileBytes(m_file), outside);
    QVERIFY(shownBar(window));
    QCOMPARE(shownBar(window)->reason(), DiskChangeBar::Reason::SaveWaiting);
    // Nothing lost meanwhile: the document and its window are still there.
    QCOMPARE(window.editor()->text(), mine);
    QVERIFY(window.isVisible());
    if (window.clock)
        window.clock->runToEnd();
    QVERIFY(!window.busy());
    shownBar(window)->keepButton()->click();
    QCOMPARE(fileBytes(m_file), mine.toUtf8());
}

void TestWindowDisk::deletedFileIsSaidAndSavingRecreatesIt_data()
{
    // clang-format off
    QTest::addColumn<OutsideChange>("change");
    QTest::addColumn<bool>("bySave");
    QTest::newRow("deleted, watcher") << OutsideChange::Delete << false;
    QTest::newRow("moved away, watcher") << OutsideChange::MoveAway << false;
    QTest::newRow("deleted, save") << OutsideChange::Delete << true;
    QTest::newRow("moved away, save") << OutsideChange::MoveAway << true;
    // clang-format on
}

void TestWindowDisk::deletedFileIsSaidAndSavingRecreatesIt()
{
    QFETCH(OutsideChange, change);
    QFETCH(bool, bySave);
    TestWindow window;
    open(window, false);
    changeOutside(change, m_file, QByteArray());
    if (!bySave) {
        deliverWatcherSignal(window);
        DiskChangeBar *bar = shownBar(window);
        QVERIFY(bar);
        QCOMPARE(bar->text(), QString::fromUtf8("«reglas.qcf» ya no está en el disco: se borró o se movió fuera de "
                                                "este programa. Al guardar se crea de nuevo."));
        QVERIFY(!bar->reloadButton()->isVisible());
        QVERIFY(bar->keepButton()->isVisible());
        // Unedited, but now on disk nowhere: closing would ask about it.
        QVERIFY(window.isWindowModified());
    }
    // Saving recreates it, without a question: there is nothing on disk to lose.
    save(window);
    QCOMPARE(fileBytes(m_file), opened);
    QVERIFY(!shownBar(window));
    QVERIFY(!window.isWindowModified());
    deliverWatcherSignal(window);
    QVERIFY(!shownBar(window));
}

// Saving from the window, in every way it saves, changes the file; none of it shows the bar,
// not even once the watcher's own signals for those saves have come.
void TestWindowDisk::ownSavesShowNoBar()
{
    TestWindow window;
    open(window);
    save(window);
    window.editor()->insertPlainText("7<-t1:5@Vol\n");
    window.verify(); // saves first
    window.savePaths << m_dir->filePath("copia");
    QVERIFY(window.file_saveas());
    window.editor()->insertPlainText("# más\n");
    save(window);
    QCoreApplication::processEvents(); // the watcher's signals, queued by the kernel already
    deliverWatcherSignal(window);
    QVERIFY(!window.findChild<DiskChangeBar *>());
    QCOMPARE(fileBytes(m_dir->filePath("copia.qcf")), window.editor()->text().toUtf8());
    // The file left behind is no longer the document's: its changes say nothing.
    changeOutside(OutsideChange::Append, m_file, "# otro\n");
    deliverWatcherSignal(window);
    QVERIFY(!window.findChild<DiskChangeBar *>());
    // A new document follows no file.
    window.answers << TestWindow::UnsavedAnswer::Discard;
    window.file_new();
    changeOutside(OutsideChange::Append, m_dir->filePath("copia.qcf"), "# otro\n");
    deliverWatcherSignal(window);
    QVERIFY(!window.findChild<DiskChangeBar *>());
}

void TestWindowDisk::reloadIsOneStepToUndo_data()
{
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("line added at the end") << "5->t1:7\n" << "5->t1:7\n7<-t1:5@Vol\n";
    QTest::newRow("line changed inside") << "5->t1:7\n6->t2:8\n9->t3:4\n" << "5->t1:7\n6->t2:3\n9->t3:4\n";
    QTest::newRow("emptied") << "5->t1:7\n" << "";
    QTest::newRow("filled") << "" << "5->t1:7\n";
    QTest::newRow("same text, new time") << "5->t1:7\n" << "5->t1:7\n";
    // One surrogate in common: the edit must not split the character.
    QTest::newRow("astral character") << QString::fromUtf8("# 😀\n") << QString::fromUtf8("# 😁\n");
    QTest::newRow("stand-ins") << QString::fromUtf8("# a\u2029b\n") << QString::fromUtf8("# a\u2029c\u2029\n");
    // clang-format on
}

void TestWindowDisk::reloadIsOneStepToUndo()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    writeFile(m_file, before.toUtf8());
    TestWindow window;
    open(window, false);
    QTextCursor cursor = window.editor()->textCursor();
    cursor.setPosition(qMin(1, before.size()));
    window.editor()->setTextCursor(cursor);
    changeOutside(OutsideChange::RenameOver, m_file, after.toUtf8());
    deliverWatcherSignal(window);
    shownBar(window)->reloadButton()->click();
    QCOMPARE(window.editor()->text(), after);
    QVERIFY(!window.isWindowModified());
    // Before the part that changed, the cursor stays.
    if (before.left(2) == after.left(2))
        QCOMPARE(window.editor()->textCursor().position(), 1);
    QAction *undo = entry(window, "&Editar", "Deshacer");
    QCOMPARE(window.editor()->document()->isUndoAvailable(), before != after);
    undo->trigger();
    QCOMPARE(window.editor()->text(), before);
    QVERIFY(!window.editor()->document()->isUndoAvailable());
}

void TestWindowDisk::unreadableFileIsNotReloaded()
{
    TestWindow window;
    open(window);
    changeOutside(OutsideChange::RenameOver, m_file, "5->t1:7\n\xff\xfe\n");
    deliverWatcherSignal(window);
    shownBar(window)->reloadButton()->click();
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains("reglas.qcf"), qPrintable(box->text()));
    QCOMPARE(window.editor()->text(), mine);
    QVERIFY(window.isWindowModified());
    QVERIFY(shownBar(window));
}

// While an upload runs the bar tells, and its answers wait, as saving and every change of the
// document do.
void TestWindowDisk::answersWaitForTheUpload()
{
    TestWindow window({{"127.0.0.2"}});
    open(window, false);
    window.findChild<QToolBar *>()->actions().at(1)->trigger();
    QVERIFY(window.busy());
    changeOutside(OutsideChange::Append, m_file, "# otro\n");
    deliverWatcherSignal(window);
    DiskChangeBar *bar = shownBar(window);
    QVERIFY(bar);
    QVERIFY(!bar->reloadButton()->isEnabled());
    QVERIFY(!bar->keepButton()->isEnabled());
    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QVERIFY(bar->reloadButton()->isEnabled());
    QVERIFY(bar->keepButton()->isEnabled());
}

QTEST_MAIN(TestWindowDisk)
#include "tst_windowdisk.moc"
