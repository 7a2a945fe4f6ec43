// SPDX-License-Identifier: GPL-3.0-or-later
// Verificar and Subir in the window: the busy state, the upload beside the window, cancel and close.
#include "faultcases.h"
#include "testwindow.h"

#include "app/window/devicechoicedialog.h"
#include "app/map/mapuploadbadges.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "app/window/unprogrammeddialog.h"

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
#include <QTreeWidget>

class TestWindowUpload : public QObject
{
    Q_OBJECT
private slots:
    void verifyFromToolbar();
    void failedVerifyMarksLine();
    void consoleGoesToTheFaultyPart_data() { addFaultRows(); }
    void consoleGoesToTheFaultyPart();
    void uploadInWindow();
    void consoleDimsAfterAnEdit();
    void modalDialogDoesNotHoldTheUpload();
    void cancelProgramsNoFurtherDevice_data();
    void cancelProgramsNoFurtherDevice();
    void secondSubirWhileVerifyingIsIgnored();
    void closingDuringUploadFinishesTheDevice();
    void uploadToChosenDevices();
    void retryFailedDevices();
    void uploadChangesOnly();
    void sideBySideFromTheMenu();
    void mapFollowsTheUpload();
    void mapLabelsKeepApart();
    void unprogrammedCountAndList();

private:
    QTemporaryDir m_dir;
};

void TestWindowUpload::verifyFromToolbar()
{
    TestWindow window;
    window.editor()->setPlainText("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n");
    window.savePaths << m_dir.filePath("verificar");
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
    QCOMPARE(window.editor()->textCursor().blockNumber(), 2);
    QCOMPARE(window.editor()->textCursor().positionInBlock(), 0);
    QVERIFY(window.editor()->hasErrorMark());
    QTest::keyClick(window.editor(), Qt::Key_X);
    QVERIFY(!window.editor()->hasErrorMark());

    // Double-clicking the error in the console goes to the line again, and typing goes on
    // there.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.editor()->moveCursor(QTextCursor::Start);
    window.console()->setFocus();
    const QPoint errorLine = window.console()->cursorRect(QTextCursor(window.console()->document()->findBlockByNumber(1))).center();
    QTest::mouseDClick(window.console()->viewport(), Qt::LeftButton, Qt::NoModifier, errorLine);
    QCOMPARE(window.editor()->textCursor().blockNumber(), 2);
    QVERIFY(window.editor()->hasErrorMark());
    QVERIFY(window.editor()->hasFocus());

    // The four-ranges message names no line; the result still does.
    window.editor()->setPlainText("5->t1:7\n\n5->t1:7,8,9,10\n");
    window.verify();
    QCOMPARE(window.console()->document()->findBlockByNumber(1).text(), QString::fromUtf8("Error: máximo de 3 rangos de ID para 5-> ."));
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
    if (!marked.isMarked())
        return;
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
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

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

QPushButton *cancelButton(QMainWindow &window)
{
    for (QPushButton *button : window.statusBar()->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Cancelar"))
            return button;
    }
    return nullptr;
}

} // namespace

void TestWindowUpload::consoleDimsAfterAnEdit()
{
    TestWindow window;
    window.editor()->setPlainText("5->t1:7\n");
    window.savePaths << m_dir.filePath("atenuar");
    window.verify();
    QVERIFY(window.console()->styleSheet().contains("color: white"));
    window.editor()->insertPlainText("x");
    QVERIFY(window.console()->styleSheet().contains("color: #7a7a7a"));
    window.verify();
    QVERIFY(window.console()->styleSheet().contains("color: white"));
}

void TestWindowUpload::uploadInWindow()
{
    TestWindow window({{"127.0.0.2"}, {"10.9.9.9"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("subir");
    window.findChild<QToolBar *>()->actions().at(1)->trigger();

    // Subir has returned: the upload goes on beside the window, which is busy meanwhile.
    QVERIFY(window.busy());
    QCOMPARE(window.senders.datagrams(), QStringList({"127.0.0.5 /initprog 0"}));
    QCOMPARE(disabledActions(window),
             QStringList({"10.9.9.9 (10.9.9.0)", "127.0.0.2 (127.0.0.0)", "Abrir", "Actualizar direcciones",
                          "Cuarenta dispositivos", "Deshacer", "Dos dispositivos", QString::fromUtf8("Galería"),
                          "Guardar", "Guardar como...", "Nuevo", "Rehacer", "Reintentar fallidos", "Subir",
                          "Subir a...", "Subir cambios", "Todas las acciones", "Verificar"}));
    QVERIFY(progressBar(window)->isVisible());
    QCOMPARE(progressBar(window)->maximum(), 12);
    QCOMPARE(progressBar(window)->value(), 1);
    // Typing stays allowed; the upload sends the text as it was verified.
    window.editor()->moveCursor(QTextCursor::End);
    window.editor()->insertPlainText("11<-t1:5@Vol\n");
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 127.0.0.0   IP 127.0.0.2    "));

    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QVERIFY(!progressBar(window)->isVisible());
    QVERIFY(entry(window, "&Configurar", "Subir")->isEnabled());
    QVERIFY(window.ip_action().at(1)->isEnabled());
    QCOMPARE(window.senders.datagrams().size(), 12);
    QCOMPARE(window.senders.datagrams().at(4), QStringLiteral("127.0.0.7 /initprog 0"));
    QCOMPARE(window.senders.datagrams().at(11), QStringLiteral("127.0.0.9 /endprog 0"));
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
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
    QTimer::singleShot(0, [&] {
        window.clock->advance(pause);
        sentWithBoxOpen = window.senders.datagrams().size();
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    entry(window, "&Acerca", "Acerca de Quimbelo Configurador...")->trigger();
    QCOMPARE(sentWithBoxOpen, 2);
    QCOMPARE(window.senders.times.at(1).second - window.senders.times.at(0).second, pause);
}

void TestWindowUpload::cancelProgramsNoFurtherDevice_data()
{
    QTest::addColumn<int>("sentBefore");
    QTest::addColumn<qint64>("into");
    QTest::newRow("during the /initprog pause") << 1 << pause / 2;
    QTest::newRow("during the /commit pause") << 3 << qint64(1);
    QTest::newRow("during the /endprog pause") << 4 << pause - 1;
}

void TestWindowUpload::cancelProgramsNoFurtherDevice()
{
    QFETCH(int, sentBefore);
    QFETCH(qint64, into);
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("cancelar");
    window.upload();
    while (window.senders.datagrams().size() < sentBefore)
        QVERIFY(window.clock->advanceToWake());
    window.clock->advance(into);
    cancelButton(window)->click();
    QCOMPARE(progressBar(window)->format(), QStringLiteral("Cancelando..."));
    QVERIFY(!cancelButton(window)->isEnabled());
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 4);
    QVERIFY(window.senders.datagrams().last().startsWith(QStringLiteral("127.0.0.5 /endprog")));
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubida cancelada.\n")));
    QVERIFY(!window.busy());
}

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
    QCOMPARE(window.senders.datagrams().size(), 4);
    QCOMPARE(window.console()->toPlainText().count(QStringLiteral("Subiendo...")), 1);
}

void TestWindowUpload::closingDuringUploadFinishesTheDevice()
{
    auto *window = new TestWindow({{"10.0.0.5"}});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TestWindow> alive(window);
    window->editor()->setPlainText("5->t1:7\n7<-t1:5@Vol\n");
    window->savePaths << m_dir.filePath("cerrar");
    window->upload();
    SenderLog &senders = window->senders;
    ManualClock *clock = window->clock;
    // An edit made during the upload is asked about first; the device in progress is then
    // programmed to its end and the window closes.
    window->editor()->insertPlainText("# nota\n");
    window->answers << TestWindow::UnsavedAnswer::Discard;
    window->close();
    QCOMPARE(window->questions, 1);
    QVERIFY(window->isVisible());
    const QStringList datagrams = [&] {
        QStringList seen;
        while (alive && clock->advanceToWake())
            seen = senders.datagrams();
        return seen;
    }();
    QCOMPARE(datagrams, QStringList({"10.0.0.5 /initprog 0", "10.0.0.5 /send 0 1 7 7 0 0 0 0", "10.0.0.5 /commit 0",
                                     "10.0.0.5 /endprog 0"}));
    QTRY_VERIFY(alive.isNull());
}

void TestWindowUpload::uploadToChosenDevices()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("elegir");
    entry(window, "&Configurar", "Subir a...")->trigger();
    auto *dialog = window.findChild<DeviceChoiceDialog *>();
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QVERIFY(window.busy());
    QStringList rows;
    for (int row = 0; row < dialog->list()->count(); ++row)
        rows << dialog->list()->item(row)->text() + (dialog->list()->item(row)->checkState() == Qt::Checked ? " [x]" : "");
    QCOMPARE(rows, QStringList({"5\t10.0.0.5\t1 registro [x]", "7\t10.0.0.7\t1 registro [x]",
                                "9\t10.0.0.9\t1 registro [x]"}));
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Ninguno"))
            button->click();
    }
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
    window.senders.lines.clear();
    retry->trigger();
    QVERIFY(!retry->isEnabled());
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams(), QStringList({"10.0.0.7 /initprog 0", "10.0.0.7 /receive 0 5 5 10 100",
                                                      "10.0.0.7 /commit 0", "10.0.0.7 /endprog 0"}));
    QVERIFY(window.console()->toPlainText().startsWith(QStringLiteral("Reintentando los dispositivos 7.\n\nSubiendo...")));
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
    changes->trigger();
    window.clock->runToEnd();
    QVERIFY(window.senders.lines.isEmpty());
    QVERIFY(window.console()->toPlainText().contains(QString::fromUtf8("Aviso: ningún dispositivo ha cambiado")));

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
    QCOMPARE(window.senders.datagrams(), QStringList({"10.0.0.5 /initprog 0", "10.0.0.7 /initprog 0",
                                                      "10.0.0.9 /initprog 0"}));
    window.clock->runToEnd();
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("recibe: [7, 5, 10, 255, 255]\n\nSubido... OK.\n")));
}

namespace {

// What each device's box on the map says of the upload, "5 programado 7 falló ...".
QString badges(const MapView *map, const QList<int> &ids)
{
    QStringList shown;
    for (int id : ids)
        shown << QStringLiteral("%1 %2").arg(id).arg(map->uploadBadges()->text(id));
    return shown.join(QStringLiteral(", "));
}

QToolButton *unprogrammedButton(QMainWindow &window)
{
    return window.statusBar()->findChild<QToolButton *>("sinProgramar");
}

QStringList rows(const QTreeWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        texts << QStringList({item->text(0), item->text(1), item->text(2)}).join(QStringLiteral(" | "));
    }
    return texts;
}

} // namespace

void TestWindowUpload::mapFollowsTheUpload()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1100, 700);
    window.editor()->setPlainText(example + QStringLiteral("11<-t1:5@Vol\n"));
    window.savePaths << m_dir.filePath("mapa");
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    QVERIFY(shown.wait(10000));
    const QList<int> ids = {5, 7, 9, 11};
    // Device 7 refuses its second message (the sixth of the upload).
    window.senders.refuse = [](int n, const QString &address) {
        return n == 6 && address == QStringLiteral("10.0.0.7") ? QStringLiteral("no hay ruta hasta el equipo")
                                                                : QString();
    };
    window.upload();
    QCOMPARE(badges(map, ids), QStringLiteral("5 1/4, 7 en espera, 9 en espera, 11 en espera"));
    window.clock->advance(pause);
    QCOMPARE(badges(map, ids), QStringLiteral("5 2/4, 7 en espera, 9 en espera, 11 en espera"));
    while (map->uploadBadges()->text(7) != QString::fromUtf8("falló"))
        QVERIFY(window.clock->advanceToWake());
    // The next device starts at once; a cancel lets it finish and leaves the last one out.
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 falló, 9 1/4, 11 en espera"));
    QVERIFY(map->uploadBadges()->toolTip(7).startsWith(
        QString::fromUtf8("Subida: falló: no hay ruta hasta el equipo; quedó a medio programar\n")));
    window.cancel_upload();
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 falló, 9 1/4, 11 no alcanzado"));
    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 falló, 9 programado, 11 no alcanzado"));
    QVERIFY(map->uploadBadges()->toolTip(7).contains(QStringLiteral("Pulse para reintentarlo.")));
    // A new map of the same text (another palette) keeps the states on its boxes.
    map->setPalette(QPalette(Qt::black));
    QTRY_COMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 falló, 9 programado, 11 no alcanzado"));

    // Clicking the failed device shows its rule and offers to program it again, without
    // holding the window.
    window.senders.refuse = nullptr;
    window.senders.lines.clear();
    QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::NoModifier, map->devicePoint(7));
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("7<-t1:5@Vol[10,100]"));
    QMenu *offer = nullptr;
    QTRY_VERIFY((offer = map->findChild<QMenu *>()) && offer->isVisible());
    QCOMPARE(offer->actions().size(), 1);
    QCOMPARE(offer->actions().first()->text(), QStringLiteral("Reintentar el dispositivo 7"));
    offer->actions().first()->trigger();
    offer->close();
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 1/4, 9 programado, 11 no alcanzado"));
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 4);
    QVERIFY(window.senders.datagrams().first().startsWith(QStringLiteral("10.0.0.7 ")));
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 programado, 7 programado, 9 programado, 11 no alcanzado"));
    // A programmed device offers nothing; its click only shows its rule.
    QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::NoModifier, map->devicePoint(5));
    QTest::qWait(20);
    QVERIFY(!map->findChild<QMenu *>() || !map->findChild<QMenu *>()->isVisible());

    // An edit forgets the states.
    window.editor()->insertPlainText("# x\n");
    QCOMPARE(badges(map, ids), QStringLiteral("5 , 7 , 9 , 11 "));
}

// Small boxes side by side leave no room for "programado" under each: a label too wide for
// its place shows the state's sign, and no two labels cover each other.
void TestWindowUpload::mapLabelsKeepApart()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1280, 800);
    window.editor()->setPlainText("2->t1:3\n3<-t1:2@Vol\n4->ax:5\n5<-ax:4@Play\n6->t1:2\n0->t1:3\n");
    window.savePaths << m_dir.filePath("juntos");
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    QVERIFY(shown.wait(10000));
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.5") ? QStringLiteral("no hay ruta hasta el equipo") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    const QList<int> ids = {0, 2, 3, 4, 5, 6};
    QCOMPARE(badges(map, ids), QString::fromUtf8("0 no válida, 2 programado, 3 programado, 4 programado, 5 falló, "
                                                 "6 programado"));
    const QStringList signs = {"!", QString::fromUtf8("✓"), QString::fromUtf8("✓"), QString::fromUtf8("✓"),
                               QString::fromUtf8("✗"), QString::fromUtf8("✓")};
    MapUploadBadges *labels = map->uploadBadges();
    for (int i = 0; i < ids.size(); ++i) {
        const QString shownText = labels->shownText(ids.at(i));
        QVERIFY2(shownText == labels->text(ids.at(i)) || shownText == signs.at(i), qPrintable(shownText));
        for (int j = i + 1; j < ids.size(); ++j)
            QVERIFY2(!labels->labelRect(ids.at(i)).intersects(labels->labelRect(ids.at(j))),
                     qPrintable(QStringLiteral("%1 and %2").arg(ids.at(i)).arg(ids.at(j))));
    }
}

void TestWindowUpload::unprogrammedCountAndList()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText("# lista\n0->t1:7\n5->t1:7\n7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("lista");
    QVERIFY(!unprogrammedButton(window)->isVisible());
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.7") ? QStringLiteral("permiso denegado") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    QToolButton *count = unprogrammedButton(window);
    QVERIFY(count->isVisible());
    QCOMPARE(count->text(), QStringLiteral("2 dispositivos sin programar"));

    count->click();
    auto *dialog = window.findChild<UnprogrammedDialog *>();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Dispositivos sin programar"));
    QCOMPARE(rows(dialog->list()), QStringList({QString::fromUtf8("0 | 10.0.0.0 | dirección no válida; no se le envió nada"),
                                              QString::fromUtf8("7 | 10.0.0.7 | falló: permiso denegado")}));
    // An entry activated goes to the device's first rule line.
    dialog->list()->setCurrentItem(dialog->list()->topLevelItem(1));
    QTest::keyClick(dialog->list(), Qt::Key_Return);
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("7<-t1:5@Vol"));
    QCOMPARE(window.editor()->textCursor().blockNumber(), 3);

    // "Reintentar fallidos" programs 7 again; the invalid address stays, with nothing to retry.
    window.senders.refuse = nullptr;
    window.senders.lines.clear();
    QVERIFY(dialog->retryButton()->isEnabled());
    dialog->retryButton()->click();
    QVERIFY(!dialog->retryButton()->isEnabled());
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 4);
    QCOMPARE(count->text(), QStringLiteral("1 dispositivo sin programar"));
    QCOMPARE(rows(dialog->list()).size(), 1);
    QVERIFY(!dialog->retryButton()->isEnabled());

    // The text changed: nothing is left to show.
    window.editor()->insertPlainText("# x\n");
    QVERIFY(!count->isVisible());
    QVERIFY(rows(dialog->list()).isEmpty());

    // Changed during an upload, the text no longer is the one uploaded: the count shows
    // while the upload runs, and goes when it ends.
    window.upload();
    QVERIFY(count->isVisible());
    window.editor()->insertPlainText("# z\n");
    QVERIFY(count->isVisible());
    window.clock->runToEnd();
    QVERIFY(!count->isVisible());
    QVERIFY(rows(dialog->list()).isEmpty());
}

QTEST_MAIN(TestWindowUpload)
#include "tst_windowupload.moc"
