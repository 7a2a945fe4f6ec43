// SPDX-License-Identifier: GPL-3.0-or-later
// Verificar and Subir in the window: the busy state, the upload beside the window, cancel.
#include "faultcases.h"
#include "testwindow.h"

#include "app/window/devicechoicedialog.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"

#include <QListWidget>

#include <QDockWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

// Drives a whole main window through Verificar and Subir, and checks what it then shows in the
// console, editor, status bar and menus, along with the datagrams it sends. A test fills the
// editor, queues an answer for the save dialog in savePaths, and starts a pass through a menu or
// toolbar action or by calling verify() or upload(). An upload returns to the test early and goes
// on only as the test moves window.clock, so a test can stop at an exact nanosecond, act there,
// and finish with runToEnd(). What was sent is read back from window.senders, whose refuse hook
// can make a device fail. Test functions build their own windows, so only the temporary folder is
// shared between them.
class TestWindowUpload : public QObject
{
    Q_OBJECT
private slots:
    void verifyFromToolbar();
    void failedVerifyMarksLine();
    // Qt Test pairs this with the slot of the same name without _data. The rows come from
    // faultcases.h and must supply the columns "code" and "line" that the test fetches.
    void consoleGoesToTheFaultyPart_data() { addFaultRows(); }
    void consoleGoesToTheFaultyPart();
    void uploadInWindow();
    void consoleDimsAfterAnEdit();
    void modalDialogDoesNotHoldTheUpload();
    void cancelProgramsNoFurtherDevice_data();
    void cancelProgramsNoFurtherDevice();
    void secondSubirWhileVerifyingIsIgnored();
    void uploadToChosenDevices();
    void retryFailedDevices();
    void uploadChangesOnly();
    void sideBySideFromTheMenu();

private:
    // Shared by the test functions, so a new test should save under a name of its own. The folder
    // goes away with the test object.
    QTemporaryDir m_dir;
};

void TestWindowUpload::verifyFromToolbar()
{
    TestWindow window;
    window.editor()->setPlainText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n");
    window.savePaths << m_dir.filePath("verificar");
    // Toolbar actions are found by position: 0 is Verificar here and 1 is Subir in uploadInWindow.
    // Moving the buttons means changing these indexes.
    window.findChild<QToolBar *>()->actions().at(0)->trigger();
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("Analizando...\nVerificado... OK.\n"));
    // Verifying saved the document first.
    QCOMPARE(fileBytes(m_dir.filePath("verificar.qcf")), QByteArray("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n"));

    // With the save dialog cancelled the pass still runs on the editor's text.
    TestWindow unsaved;
    unsaved.editor()->setPlainText("");
    entry(unsaved, "&Configurar", "Verificar")->trigger();
    QCOMPARE(unsaved.console()->toPlainText(), QString::fromUtf8("Analizando...\nError: archivo vacío.\n"));
}

void TestWindowUpload::failedVerifyMarksLine()
{
    TestWindow window;
    window.editor()->setPlainText("# uno\n5->t1:7\n3<-t9:5@Vol\n9->t1:3\n");
    window.savePaths << m_dir.filePath("marcar");
    window.verify();
    QCOMPARE(window.console()->toPlainText(),
             QString::fromUtf8("Analizando...\nError: el sensor no es válido. En la línea 3 \"3<-t9:5@Vol\"\n"));
    // Block numbers count from 0, so the console's "línea 3" is block 2.
    QCOMPARE(window.editor()->textCursor().blockNumber(), 2);
    QCOMPARE(window.editor()->textCursor().positionInBlock(), 0);
    QVERIFY(window.editor()->hasErrorMark());
    QTest::keyClick(window.editor(), Qt::Key_X);
    QVERIFY(!window.editor()->hasErrorMark());

    // Double-clicking the error in the console goes to the line again, and typing goes on
    // there.
    window.show();
    // A widget has keyboard focus only in an active window, so without this wait the hasFocus()
    // check below could fail for no fault of the editor.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->moveCursor(QTextCursor::Start);
    // Focus starts in the console, so that finding it in the editor afterwards shows that the
    // double click moved it.
    window.console()->setFocus();
    // The error is the console's second line, block 1, after "Analizando...". cursorRect() answers
    // in viewport coordinates, which is why the clicks go to viewport() and not to the console
    // itself. The point is used again after the next verify, whose error is on the same console
    // line.
    const QPoint errorLine =
        window.console()->cursorRect(QTextCursor(window.console()->document()->findBlockByNumber(1))).center();
    QTest::mouseDClick(window.console()->viewport(), Qt::LeftButton, Qt::NoModifier, errorLine);
    QCOMPARE(window.editor()->textCursor().blockNumber(), 2);
    QVERIFY(window.editor()->hasErrorMark());
    QVERIFY(window.editor()->hasFocus());

    // The four-ranges message names no line; the result still does.
    window.editor()->setPlainText("5->t1:7\n\n5->t1:7,8,9,10\n");
    window.verify();
    QCOMPARE(window.console()->document()->findBlockByNumber(1).text(),
             QString::fromUtf8("Error: máximo de 3 rangos de ID para 5-> ."));
    // The cursor is moved off the faulty line first. Otherwise the check would pass on the
    // position that verifying had left, even if the double click did nothing.
    window.editor()->moveCursor(QTextCursor::Start);
    QTest::mouseDClick(window.console()->viewport(), Qt::LeftButton, Qt::NoModifier, errorLine);
    QCOMPARE(window.editor()->textCursor().blockNumber(), 2);
}

// Each kind of error on line 2: the console names it, and double-clicking it puts the cursor
// on the faulty part of the line.
void TestWindowUpload::consoleGoesToTheFaultyPart()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    const Annotated marked(line);
    TestWindow window;
    window.editor()->setPlainText(marked.isMarked() ? QStringLiteral("# primera\n") + marked.text : QString());
    window.savePaths << m_dir.filePath(code);
    window.verify();
    const QString error = window.console()->document()->findBlockByNumber(1).text();
    QVERIFY2(error.startsWith(QLatin1String("Error: ")), qPrintable(error));
    // With no marked part there is no line to name or to jump to, so the error's prefix is all
    // that can be checked.
    if (!marked.isMarked())
        return;
    // The message for too many ranges names no line, so that row skips this check but still has to
    // jump to the right place. For a text such as 3<-t9:5@Vol the others must end with 2
    // "3<-t9:5@Vol".
    if (code != QLatin1String("too-many-ranges"))
        QVERIFY2(error.endsWith(QStringLiteral("2 \"") + marked.text + '"'), qPrintable(error));
    window.editor()->moveCursor(QTextCursor::Start);
    const QPoint errorLine =
        window.console()->cursorRect(QTextCursor(window.console()->document()->findBlockByNumber(1))).center();
    QTest::mouseDClick(window.console()->viewport(), Qt::LeftButton, Qt::NoModifier, errorLine);
    QCOMPARE(window.editor()->textCursor().blockNumber(), 1);
    QCOMPARE(window.editor()->textCursor().positionInBlock(), marked.start);
}

namespace {

const qint64 pause = UploadSequence::pauseNanoseconds;
// Three devices with one record each. Each gets four messages, /initprog, its record, /commit and
// /endprog, so a full upload is 12 datagrams: 0 to 3 for device 5, 4 to 7 for device 7 and 8 to 11
// for device 9.
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

// Collects the texts of the disabled actions at any depth under the window. Actions without text,
// such as separators, are left out. Sorting makes the result independent of the order in which
// actions were created, so an expected list must be written in sorted order too.
QStringList disabledActions(QWidget &window)
{
    QStringList disabled;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (!action->isEnabled() && !action->text().isEmpty())
            disabled << action->text();
    }
    disabled.sort();
    disabled.removeDuplicates();
    return disabled;
}

QProgressBar *progressBar(QMainWindow &window)
{
    return window.statusBar()->findChild<QProgressBar *>();
}

// Looked up by object name because the text changes from "Cancelar" to "Detener ya" during a
// cancel.
QPushButton *cancelButton(QMainWindow &window)
{
    return window.statusBar()->findChild<QPushButton *>(QStringLiteral("cancelarSubida"));
}

} // namespace

// The console's text turns grey once the editor no longer holds what was verified, and white again
// after a new pass. The background stays black throughout.
void TestWindowUpload::consoleDimsAfterAnEdit()
{
    TestWindow window;
    window.editor()->setPlainText("5->t1:7\n");
    window.savePaths << m_dir.filePath("atenuar");
    window.verify();
    QCOMPARE(drawnConsole(window.console()).ink, QColor(Qt::white));
    window.editor()->insertPlainText("x");
    QCOMPARE(drawnConsole(window.console()).ink, QColor(0x7a, 0x7a, 0x7a));
    QCOMPARE(drawnConsole(window.console()).background, QColor(Qt::black));
    window.verify();
    QCOMPARE(drawnConsole(window.console()).ink, QColor(Qt::white));
}

void TestWindowUpload::uploadInWindow()
{
    // The first address is the one in use at the start, hence devices at 127.0.0.x. The second
    // gives the network menu another entry, which must be disabled during the upload and enabled
    // after it.
    TestWindow window({{"127.0.0.2"}, {"10.9.9.9"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("subir");
    window.findChild<QToolBar *>()->actions().at(1)->trigger();

    // Subir has returned: the upload goes on beside the window, which is busy meanwhile.
    QVERIFY(window.busy());
    // The clock has not moved yet: the first message goes out within the trigger itself.
    QCOMPARE(window.senders.datagrams(), QStringList({"127.0.0.5 /initprog 0"}));
    // The whole list is compared, so a new action that is disabled while busy has to be added
    // here, in sorted position.
    QCOMPARE(disabledActions(window),
             QStringList({"10.9.9.9 (10.9.9.0)", "127.0.0.2 (127.0.0.0)", "Abrir", "Actualizar direcciones",
                          "Corregir", "Cuarenta dispositivos", "Deshacer", "Dispositivos virtuales", "Dos dispositivos",
                          QString::fromUtf8("Galería"), "Guardar", "Guardar como...", "Nuevo", "Rehacer",
                          "Reintentar fallidos", "Subir", "Subir a...", "Subir cambios", "Todas las acciones",
                          "Verificar"}));
    QVERIFY(progressBar(window)->isVisible());
    // 3 devices times 4 messages. The value is 1 because one has already been sent.
    QCOMPARE(progressBar(window)->maximum(), 12);
    QCOMPARE(progressBar(window)->value(), 1);
    // Typing stays allowed; the upload sends the text as it was verified.
    window.editor()->moveCursor(QTextCursor::End);
    // A rule for a new device, 11. Had the upload read the editor again, there would be more than
    // the 12 datagrams counted below.
    window.editor()->insertPlainText("11<-t1:5@Vol\n");
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 127.0.0.0   IP 127.0.0.2    "));

    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QVERIFY(!progressBar(window)->isVisible());
    QVERIFY(entry(window, "&Configurar", "Subir")->isEnabled());
    QVERIFY(window.ip_action().at(1)->isEnabled());
    QCOMPARE(window.senders.datagrams().size(), 12);
    // Index 4 is the first message after device 5's four, so device 7 starts only once device 5
    // has had its /endprog.
    QCOMPARE(window.senders.datagrams().at(4), QStringLiteral("127.0.0.7 /initprog 0"));
    QCOMPARE(window.senders.datagrams().at(11), QStringLiteral("127.0.0.9 /endprog 0"));
    QVERIFY(
        window.console()->toPlainText().endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
    QVERIFY(window.console()->toPlainText().contains(QStringLiteral("\n5: 127.0.0.5\n")));
}

void TestWindowUpload::modalDialogDoesNotHoldTheUpload()
{
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("modal");
    window.upload();
    QCOMPARE(window.senders.datagrams().size(), 1);
    // With the About box open, time passing sends the next message at once.
    int sentWithBoxOpen = 0;
    // Queued before the box is opened, because trigger() returns only when the box is closed. The
    // timer then fires in the box's own event loop, moves the clock by one pause and closes the
    // box. If it did not run by then, sentWithBoxOpen would still be 0.
    QTimer::singleShot(0, [&] {
        window.clock->advance(pause);
        sentWithBoxOpen = window.senders.datagrams().size();
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    entry(window, "&Acerca", "Acerca de Quimbelo Configurador...")->trigger();
    QCOMPARE(sentWithBoxOpen, 2);
    // Exactly one pause apart: the open box neither delayed the second message nor let it out
    // early.
    QCOMPARE(window.senders.times.at(1).second - window.senders.times.at(0).second, pause);
}

void TestWindowUpload::cancelProgramsNoFurtherDevice_data()
{
    // clang-format off
    QTest::addColumn<int>("sentBefore");
    // Nanoseconds that pass after message number sentBefore and before the click. They stay below
    // one pause, so no further message slips out first. In the last row the click comes 1 ns
    // before device 7 would get its /initprog.
    QTest::addColumn<qint64>("into");
    QTest::newRow("during the /initprog pause") << 1 << pause / 2;
    QTest::newRow("during the /commit pause") << 3 << qint64(1);
    QTest::newRow("during the /endprog pause") << 4 << pause - 1;
    // clang-format on
}

void TestWindowUpload::cancelProgramsNoFurtherDevice()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("cancelar");
    window.upload();
    // Steps from one wake-up to the next until enough messages are out. The check ends the test if
    // nothing is pending, where the loop would otherwise never finish.
    while (window.senders.datagrams().size() < sentBefore)
        QVERIFY(window.clock->advanceToWake());
    window.clock->advance(into);
    QCOMPARE(cancelButton(window)->text(), QStringLiteral("Cancelar"));
    cancelButton(window)->click();
    QCOMPARE(progressBar(window)->format(), QStringLiteral("Cancelando..."));
    QCOMPARE(cancelButton(window)->text(), QStringLiteral("Detener ya"));
    QVERIFY(!cancelButton(window)->isEnabled());
    window.clock->runToEnd();
    // Whichever row it is, device 5 gets its full four messages and device 7 none. A cancel after
    // the first message still lets the other three go out.
    QCOMPARE(window.senders.datagrams().size(), 4);
    QVERIFY(window.senders.datagrams().last().startsWith(QStringLiteral("127.0.0.5 /endprog")));
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubida cancelada.\n")));
    QVERIFY(!window.busy());
}

// The second start is tried both through the action and by calling upload() directly, so a
// disabled menu entry alone would not be enough to pass.
void TestWindowUpload::secondSubirWhileVerifyingIsIgnored()
{
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText("5->t1:7\n");
    QAction *subir = entry(window, "&Configurar", "Subir");
    // The save dialog of the first Subir is where a second one waiting in the queue would run.
    window.onAskSavePath = [&] {
        window.onAskSavePath = nullptr;
        subir->trigger();
        window.upload();
    };
    window.savePaths << m_dir.filePath("dos");
    subir->trigger();
    window.clock->runToEnd();
    // One device takes four messages, so a second upload would show as more datagrams or as
    // another "Subiendo..." in the console.
    QCOMPARE(window.senders.datagrams().size(), 4);
    QCOMPARE(window.console()->toPlainText().count(QStringLiteral("Subiendo...")), 1);
}

void TestWindowUpload::uploadToChosenDevices()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("elegir");
    entry(window, "&Configurar", "Subir a...")->trigger();
    // The dialog is modal, yet trigger() has already returned with it open, so the test can work
    // on it directly. The window counts as busy from this moment, before anything is sent.
    auto *dialog = window.findChild<DeviceChoiceDialog *>();
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QVERIFY(window.busy());
    QStringList rows;
    for (int row = 0; row < dialog->list()->count(); ++row)
        rows << dialog->list()->item(row)->text()
                    + (dialog->list()->item(row)->checkState() == Qt::Checked ? " [x]" : "");
    QCOMPARE(rows, QStringList(
                       {"5\t10.0.0.5\t1 registro [x]", "7\t10.0.0.7\t1 registro [x]", "9\t10.0.0.9\t1 registro [x]"}));
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Ninguno"))
            button->click();
    }
    // With no device checked there is nothing to upload, so the button is disabled until the next
    // line checks device 9, the third row.
    QVERIFY(!dialog->uploadButton()->isEnabled());
    dialog->list()->item(2)->setCheckState(Qt::Checked);
    dialog->uploadButton()->click();
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams(), QStringList({"10.0.0.9 /initprog 0", "10.0.0.9 /receive 7 5 10 255 255",
                                                      "10.0.0.9 /commit 0", "10.0.0.9 /endprog 0"}));
    QVERIFY(!window.console()->toPlainText().contains(QStringLiteral("5: 10.0.0.5")));
    QVERIFY(!window.busy());

    // Cancelling the dialog sends nothing and leaves the window free.
    entry(window, "&Configurar", "Subir a...")->trigger();
    window.findChild<DeviceChoiceDialog *>()->reject();
    QVERIFY(!window.busy());
    // The log was not cleared, so these are still the four messages to device 9.
    QCOMPARE(window.senders.datagrams().size(), 4);
}

void TestWindowUpload::retryFailedDevices()
{
    TestWindow window({{"10.0.0.5"}, {"10.1.0.5"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("reintentar");
    QAction *retry = entry(window, "&Configurar", "Reintentar fallidos");
    // Device 7 refuses everything on the first upload.
    window.senders.refuse = [&](int, const QString &address) {
        return address == QStringLiteral("10.0.0.7") ? QStringLiteral("no hay ruta hasta el equipo") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubido con errores.\n")));
    QVERIFY(retry->isEnabled());

    window.senders.refuse = nullptr;
    // Emptied so that the comparison below sees the retry alone: device 7's four messages and none
    // to 5 or 9.
    window.senders.lines.clear();
    retry->trigger();
    QVERIFY(!retry->isEnabled());
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams(), QStringList({"10.0.0.7 /initprog 0", "10.0.0.7 /receive 0 5 5 10 100",
                                                      "10.0.0.7 /commit 0", "10.0.0.7 /endprog 0"}));
    QVERIFY(
        window.console()->toPlainText().startsWith(QStringLiteral("Reintentando los dispositivos 7.\n\nSubiendo...")));
    // A retry that succeeds leaves no failed device, so the action stays disabled.
    QVERIFY(!retry->isEnabled());

    // Another failure, then another network or an edit withdraws the retry: the states of
    // that upload are forgotten, coming back to the network does not bring them back.
    window.senders.refuse = [](int, const QString &) { return QStringLiteral("permiso denegado"); };
    window.upload();
    window.clock->runToEnd();
    QVERIFY(retry->isEnabled());
    window.ip_action().at(1)->trigger();
    QVERIFY(!retry->isEnabled());
    window.ip_action().at(0)->trigger();
    QVERIFY(!retry->isEnabled());
    // A fresh failed upload is needed here, since changing network has already withdrawn the retry
    // and an edit would have nothing left to withdraw.
    window.upload();
    window.clock->runToEnd();
    QVERIFY(retry->isEnabled());
    window.editor()->insertPlainText("# x\n");
    QVERIFY(!retry->isEnabled());
}

void TestWindowUpload::uploadChangesOnly()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("cambios");
    QAction *changes = entry(window, "&Configurar", "Subir cambios");
    changes->trigger(); // nothing uploaded in this window yet: every device
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 12);

    window.senders.lines.clear();
    // The text is the same as in the last upload, so not one message may go out and the console
    // says why.
    changes->trigger();
    window.clock->runToEnd();
    QVERIFY(window.senders.lines.isEmpty());
    QVERIFY(window.console()->toPlainText().contains(QString::fromUtf8("Aviso: ningún dispositivo ha cambiado")));

    // Compared with the last upload, device 5 is unchanged, device 7 has 90 in place of 100, and
    // device 9 has lost its rule. Only device 7 is sent its four messages; device 9 gets a notice
    // in the console and no datagram.
    window.editor()->setPlainText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,90]\n");
    changes->trigger();
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 4);
    QVERIFY(window.senders.datagrams().first().startsWith(QStringLiteral("10.0.0.7 ")));
    QVERIFY(window.console()->toPlainText().contains(
        QString::fromUtf8("Aviso: el dispositivo 9 ya no tiene reglas; no se le envía nada\n")));
}

void TestWindowUpload::sideBySideFromTheMenu()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("paralelo");
    QAction *parallel = entry(window, "&Configurar", "Programar en paralelo");
    QVERIFY(parallel->isCheckable() && !parallel->isChecked());
    parallel->trigger();
    window.upload();
    // All three devices start within the first pause.
    window.clock->advance(pause - 1);
    // One nanosecond before the first pause ends, each device has had its first message and none
    // its second. One after another, only device 5's would be out by now.
    QCOMPARE(window.senders.datagrams(),
             QStringList({"10.0.0.5 /initprog 0", "10.0.0.7 /initprog 0", "10.0.0.9 /initprog 0"}));
    window.clock->runToEnd();
    QVERIFY(
        window.console()->toPlainText().endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
}

// Creates the application object that widgets need and runs the private slots in the order
// declared, each _data slot supplying the rows for its test.
QTEST_MAIN(TestWindowUpload)
#include "tst_windowupload.moc"
