// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of each device an upload reached: the map's badges and the list of
// devices left unprogrammed, and retrying them from there.
#include "testwindow.h"

#include "app/map/mapuploadbadges.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "app/window/unprogrammeddialog.h"
#include "upload/uploadstates.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

class TestWindowUploadStates : public QObject
{
    Q_OBJECT
private slots:
    void mapFollowsTheUpload();
    void mapLabelsKeepApart();
    void mapOpenedAfterTheUpload();
    void sentIsToldApartFromProgrammed();
    void unprogrammedCountAndList();
    void halfProgrammedSaysWhatItReceived();

private:
    QTemporaryDir m_dir;
};

namespace {

const qint64 pause = UploadSequence::pauseNanoseconds;
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

namespace {

// What each device's box on the map says of the upload, "5 enviado 7 falló ...".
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

void TestWindowUploadStates::mapFollowsTheUpload()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1100, 700);
    window.editor()->setPlainText(example + QStringLiteral("11<-t1:5@Vol\n"));
    window.savePaths << m_dir.filePath("mapa");
    // The map is made as it first shows.
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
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
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 falló, 9 1/4, 11 en espera"));
    QVERIFY(map->uploadBadges()->toolTip(7).startsWith(
        QString::fromUtf8("Subida: falló: no hay ruta hasta el equipo; quedó a medio programar\n")));
    window.cancel_upload();
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 falló, 9 1/4, 11 no alcanzado"));
    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 falló, 9 enviado, 11 no alcanzado"));
    QVERIFY(map->uploadBadges()->toolTip(7).contains(QStringLiteral("Pulse para reintentarlo.")));
    // A new map of the same text (another palette) keeps the states on its boxes.
    map->setPalette(QPalette(Qt::black));
    QTRY_COMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 falló, 9 enviado, 11 no alcanzado"));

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
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 1/4, 9 enviado, 11 no alcanzado"));
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 4);
    QVERIFY(window.senders.datagrams().first().startsWith(QStringLiteral("10.0.0.7 ")));
    QCOMPARE(badges(map, ids), QString::fromUtf8("5 enviado, 7 enviado, 9 enviado, 11 no alcanzado"));
    // A programmed device offers nothing; its click only shows its rule.
    QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::NoModifier, map->devicePoint(5));
    QTest::qWait(20);
    QVERIFY(!map->findChild<QMenu *>() || !map->findChild<QMenu *>()->isVisible());

    // An edit forgets the states.
    window.editor()->insertPlainText("# x\n");
    QCOMPARE(badges(map, ids), QStringLiteral("5 , 7 , 9 , 11 "));
}

// Small boxes side by side leave no room for "enviado" under each: a label too wide for
// its place shows the state's sign, and no two labels cover each other.
void TestWindowUploadStates::mapLabelsKeepApart()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1280, 800);
    window.editor()->setPlainText("2->t1:3\n3<-t1:2@Vol\n4->ax:5\n5<-ax:4@Play\n6->t1:2\n0->t1:3\n");
    window.savePaths << m_dir.filePath("juntos");
    // The map is made as it first shows.
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.5") ? QStringLiteral("no hay ruta hasta el equipo") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    const QList<int> ids = {0, 2, 3, 4, 5, 6};
    QCOMPARE(badges(map, ids), QString::fromUtf8("0 no válida, 2 enviado, 3 enviado, 4 enviado, 5 falló, "
                                                 "6 enviado"));
    const QStringList signs = {"!",
                               QString::fromUtf8("↑"),
                               QString::fromUtf8("↑"),
                               QString::fromUtf8("↑"),
                               QString::fromUtf8("✗"),
                               QString::fromUtf8("↑")};
    MapUploadBadges *labels = map->uploadBadges();
    for (int i = 0; i < ids.size(); ++i) {
        const QString shownText = labels->shownText(ids.at(i));
        QVERIFY2(shownText == labels->text(ids.at(i)) || shownText == signs.at(i), qPrintable(shownText));
        for (int j = i + 1; j < ids.size(); ++j)
            QVERIFY2(!labels->labelRect(ids.at(i)).intersects(labels->labelRect(ids.at(j))),
                     qPrintable(QStringLiteral("%1 and %2").arg(ids.at(i)).arg(ids.at(j))));
    }
}

// The map made after the upload (its plugin is loaded only then) shows what the upload
// left, offers the retry, and forgets the states with an edit like a map shown throughout.
void TestWindowUploadStates::mapOpenedAfterTheUpload()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1100, 700);
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("despues");
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.7") ? QStringLiteral("no hay ruta hasta el equipo") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    QVERIFY(!window.busy());
    QVERIFY(!window.findChild<MapView *>());
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    QCOMPARE(badges(map, {5, 7, 9}), QString::fromUtf8("5 enviado, 7 falló, 9 enviado"));
    QVERIFY(map->uploadBadges()->retryEnabled());
    QVERIFY(map->uploadBadges()->toolTip(7).contains(QStringLiteral("Pulse para reintentarlo.")));
    window.editor()->insertPlainText("# x\n");
    QCOMPARE(badges(map, {5, 7, 9}), QStringLiteral("5 , 7 , 9 "));
    QVERIFY(!map->uploadBadges()->retryEnabled());
}

// On a real network nothing comes back from a device: its messages left, and the map says
// "enviado", in the upload's blue; "programado", in green, is for a device that received them
// (a virtual one), drawn over the same box here.
void TestWindowUploadStates::sentIsToldApartFromProgrammed()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1100, 700);
    window.editor()->setPlainText(QStringLiteral("5->t1:7\n7<-t1:5@Vol\n"));
    window.savePaths << m_dir.filePath("enviado");
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.7") ? QStringLiteral("permiso denegado") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    // Retried from the list, the device left out is sent its messages too, and the list says so.
    unprogrammedButton(window)->click();
    auto *dialog = window.findChild<UnprogrammedDialog *>();
    QVERIFY(dialog && !dialog->emptyLabel()->isVisibleTo(dialog));
    window.senders.refuse = nullptr;
    dialog->retryButton()->click();
    window.clock->runToEnd();
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubido... OK.\n")));
    QVERIFY(rows(dialog->list()).isEmpty());
    QVERIFY(dialog->emptyLabel()->isVisibleTo(dialog));
    QCOMPARE(dialog->emptyLabel()->text(), QStringLiteral("Se enviaron los mensajes de todos los dispositivos."));
    MapUploadBadges *labels = map->uploadBadges();
    QCOMPARE(badges(map, {5, 7}), QStringLiteral("5 enviado, 7 enviado"));
    QVERIFY2(labels->toolTip(5).startsWith(QStringLiteral("Subida: enviado\n")), qPrintable(labels->toolTip(5)));

    // The label's fill, clear of its words, as the view draws it.
    const auto fill = [&] {
        const QRectF pill = labels->labelRect(5);
        const QPoint at = map->mapFromScene(QPointF(pill.left() + 4, pill.center().y()));
        return map->viewport()->grab().toImage().pixelColor(at);
    };
    const QColor sent = fill();
    DeviceUploadState received;
    received.kind = DeviceState::Programmed;
    received.address = QStringLiteral("10.0.0.5");
    received.sent = received.total = 4;
    received.received = QStringLiteral("programado");
    labels->setState(5, received, UploadStates::outcomeText(received));
    QCOMPARE(labels->text(5), QStringLiteral("programado"));
    QVERIFY(labels->toolTip(5).startsWith(QStringLiteral("Subida: programado\n")));
    const QColor programmed = fill();
    // Blue and green: hues some way apart.
    QVERIFY2(qAbs(sent.hslHue() - programmed.hslHue()) > 60,
             qPrintable(QStringLiteral("%1 %2").arg(sent.name(), programmed.name())));
}

void TestWindowUploadStates::unprogrammedCountAndList()
{
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText("# lista\n0->t1:7\n5->t1:7\n7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("lista");
    QVERIFY(!unprogrammedButton(window)->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int barHeight = window.statusBar()->height();
    window.senders.refuse = [](int, const QString &address) {
        return address == QStringLiteral("10.0.0.7") ? QStringLiteral("permiso denegado") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    QToolButton *count = unprogrammedButton(window);
    QVERIFY(count->isVisible());
    QVERIFY(!count->icon().isNull());
    // The status bar held the icon's room from the start: the count showing moves the panes
    // by no more than its words are higher than the icon.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int wordsOverIcon = qMax(0, count->fontMetrics().height() - count->iconSize().height());
    QVERIFY2(window.statusBar()->height() - barHeight <= wordsOverIcon,
             qPrintable(QStringLiteral("%1 -> %2").arg(barHeight).arg(window.statusBar()->height())));
    QCOMPARE(count->text(), QStringLiteral("2 dispositivos sin programar"));

    count->click();
    auto *dialog = window.findChild<UnprogrammedDialog *>();
    QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Dispositivos sin programar"));
    QCOMPARE(rows(dialog->list()),
             QStringList({QString::fromUtf8("0 | 10.0.0.0 | dirección no válida; no se le envió nada"),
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
    QVERIFY(!dialog->emptyLabel()->isVisibleTo(dialog));

    // The text changed: nothing is left to show.
    window.editor()->insertPlainText("# x\n");
    QVERIFY(!count->isVisible());
    QVERIFY(rows(dialog->list()).isEmpty());
    QVERIFY(dialog->emptyLabel()->isVisibleTo(dialog));
    QCOMPARE(dialog->emptyLabel()->text(), QString::fromUtf8("Aún no se ha subido este texto."));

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

// A device that got /commit and not /endprog is said to have, in the console, the list of
// devices left unprogrammed and the map's tooltip alike.
void TestWindowUploadStates::halfProgrammedSaysWhatItReceived()
{
    TestWindow window({{"10.0.0.5"}});
    window.resize(1100, 700);
    window.editor()->setPlainText(QStringLiteral("5->t1:7\n7<-t1:5@Vol\n"));
    window.savePaths << m_dir.filePath("medio");
    // The eighth datagram is device 7's /endprog.
    window.senders.refuse = [](int n, const QString &) {
        return n == 8 ? QStringLiteral("permiso denegado") : QString();
    };
    window.upload();
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().mid(4),
             QStringList({"10.0.0.7 /initprog 0", "10.0.0.7 /receive 0 5 5 255 255", "10.0.0.7 /commit 0"}));
    const QString outcome = QString::fromUtf8(
        "falló: permiso denegado; quedó a medio programar: recibió /commit pero no /endprog");
    QVERIFY2(window.console()->toPlainText().endsWith(
                 QString::fromUtf8(
                     "Error: no se pudo enviar a 10.0.0.7: permiso denegado.\n"
                     "Aviso: el dispositivo 7 quedó a medio programar: recibió /commit pero no /endprog.\n\n"
                     "Dispositivos sin programar:\n  7 (10.0.0.7): %1\n\nSubido con errores.\n")
                     .arg(outcome)),
             qPrintable(window.console()->toPlainText()));

    unprogrammedButton(window)->click();
    auto *dialog = window.findChild<UnprogrammedDialog *>();
    QVERIFY(dialog);
    QCOMPARE(rows(dialog->list()), QStringList({QStringLiteral("7 | 10.0.0.7 | ") + outcome}));

    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    QVERIFY2(map->uploadBadges()->toolTip(7).startsWith(QStringLiteral("Subida: ") + outcome + QLatin1Char('\n')),
             qPrintable(map->uploadBadges()->toolTip(7)));
}

QTEST_MAIN(TestWindowUploadStates)
#include "tst_windowuploadstates.moc"
