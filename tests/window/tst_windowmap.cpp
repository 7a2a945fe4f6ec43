// SPDX-License-Identifier: GPL-3.0-or-later
// The device map's dock in the window: map and table, the map kept greyed, search and
// following the editor.
#include "testwindow.h"

#include "map/devicetablemodel.h"
#include "installationtext.h"
#include "app/map/mapdock.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "app/window/mapimageexport.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

namespace {

QToolButton *button(QWidget *dock, const QString &text)
{
    for (QToolButton *candidate : dock->findChildren<QToolButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The opacity of the box of a device on the map.
double boxOpacity(MapView *map, int id)
{
    for (QGraphicsItem *item : map->scene()->items(map->deviceRect(id).center())) {
        if (item->zValue() == 1)
            return item->opacity();
    }
    return -1;
}

} // namespace

class TestWindowMap : public QObject
{
    Q_OBJECT

private slots:
    void mapAndTable();
    void readsInTheDock_data();
    void readsInTheDock();
    void denseTextOpensInTheTable();
    void lastMapStaysGreyed_data();
    void lastMapStaysGreyed();
    void slowMapSaysSo();
    void searchCentresADevice();
    void followsTheEditor();
    void warningsCountWhatTheMapDashes_data();
    void warningsCountWhatTheMapDashes();
    void imageSavedFromTheMapsMenu_data();
    void imageSavedFromTheMapsMenu();
    void mapThatCannotBeLoaded();

private:
    // The dock opened on a text, once its map (or table) is on screen.
    MapDock *openDock(TestWindow &window, const QString &text);
    // The dock opened, and its map as it rests: the work off the window's thread done and
    // every pause that comes up meanwhile (the dock's new shape, the busy line) over.
    MapView *settle(TestWindow &window);
    QTemporaryDir m_dir;
};

MapDock *TestWindowMap::openDock(TestWindow &window, const QString &text)
{
    window.resize(1280, 800);
    window.editor()->setText(text);
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *dock = window.findChild<MapDock *>();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!dock->mapView()->isWorking(), 20000); }();
    return dock;
}

MapView *TestWindowMap::settle(TestWindow &window)
{
    MapView *map = window.findChild<MapDock *>()->mapView();
    for (int round = 0; round < 10; ++round) {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!map->isWorking(), 20000); }();
        if (!window.time().pending())
            break;
        window.time().advance(400);
    }
    return map;
}

void TestWindowMap::mapAndTable()
{
    TestWindow window;
    MapDock *dock = openDock(window, InstallationText::threeDestinations(15));
    QVERIFY(dock->mapView()->isVisible());
    QCOMPARE(dock->mapView()->graph().nodes().size(), 15);
    // Drawn within the pause: no "Dibujando el mapa…" came and went.
    QVERIFY(!dock->findChild<QLabel *>("mapaEstado")->isVisible());
    button(dock, "Tabla")->click();
    QVERIFY(dock->showsTable() && dock->tableView()->isVisible() && !dock->mapView()->isVisible());
    QAbstractItemModel *model = dock->tableView()->model();
    QCOMPARE(model->rowCount(), 15);
    QCOMPARE(model->columnCount(), 15);
    // Device 2 sends t1 and ax to 3; hovering tells what 3 does with them.
    QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("2"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("3"));
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("t1,ax"));
    QVERIFY(model->index(0, 1).data(Qt::ToolTipRole).toString().contains(QString::fromUtf8("t1 → Vol [10,100]")));
    QCOMPARE(model->index(0, 0).data().toString(), QString());
    // A cell leads to its first rule.
    QSignalSpy chosen(dock, &MapDock::ruleChosen);
    emit dock->tableView()->activated(model->index(0, 1));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("2->t1,ax:3,7,15"));
    button(dock, "Mapa")->click();
    QVERIFY(!dock->showsTable() && dock->mapView()->isVisible());
}

void TestWindowMap::readsInTheDock_data()
{
    // clang-format off
    QTest::addColumn<bool>("legend");
    QTest::addColumn<bool>("broken"); // the text no longer verifies when the dock opens
    QTest::newRow("as the dock opens") << false << false;
    QTest::newRow("with the legend shown") << true << false;
    QTest::newRow("the last good map, greyed") << false << true;
    // clang-format on
}

// 60 devices in the dock as it first opens, laid out for the dock's shape once it has its
// width, device labels of at least 8 pt with the whole map in view.
void TestWindowMap::readsInTheDock()
{
    QFETCH(bool, legend);
    QFETCH(bool, broken);
    TestWindow window;
    // A file opened while the dock is hidden, then the dock opened.
    window.resize(1280, 800);
    window.show();
    writeFile(m_dir.filePath("sesenta.qcf"), InstallationText::threeDestinations(60).toUtf8());
    QVERIFY(window.open_path(m_dir.filePath("sesenta.qcf")));
    if (broken) {
        window.editor()->moveCursor(QTextCursor::End);
        window.editor()->insertPlainText("7<-t9:5@Vol\n");
    }
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *dock = window.findChild<MapDock *>();
    if (legend)
        button(dock, "Leyenda")->click();
    // Shown in the dock's shape as it rests, laid out again for it after its pause.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MapView *map = settle(window);
    const double labelPoints = 14 * map->transform().m11() * 72 / map->logicalDpiY();
    QVERIFY2(labelPoints >= 8, qPrintable(QString::number(labelPoints)));
    const QRectF seen = map->mapToScene(map->viewport()->rect()).boundingRect();
    QVERIFY(seen.adjusted(-1, -1, 1, 1).contains(map->sceneRect()));
    QCOMPARE(map->isStale(), broken);
    QCOMPARE(map->graph().nodes().size(), 60);
}

// 64,009 pairs: the table at once, with the reason, and no map to save.
void TestWindowMap::denseTextOpensInTheTable()
{
    TestWindow window;
    MapDock *dock = openDock(window, InstallationText::allToAll(253));
    QVERIFY(dock->showsTable());
    QCOMPARE(dock->tableView()->model()->rowCount(), 253);
    QCOMPARE(dock->tableView()->model()->columnCount(), 253);
    auto *status = dock->findChild<QLabel *>("mapaEstado");
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(),
             QString::fromUtf8("64009 enlaces entre 253 dispositivos son demasiados para dibujarlos con "
                               "claridad: se muestran en la tabla."));
    QString error;
    QVERIFY(!window.findChild<MapImageExport *>()->save(m_dir.filePath("denso.png"), &error));
    QCOMPARE(error, QString::fromUtf8("No se pudo guardar «%1»: ").arg(m_dir.filePath("denso.png")) + status->text());
    QVERIFY(!QFile::exists(m_dir.filePath("denso.png")));
    // A text that can be drawn again brings the map back.
    QSignalSpy shown(dock->mapView(), &MapView::shown);
    window.editor()->setText("5->t1:7\n7<-t1:5@Vol\n");
    window.time().advance(400);
    QVERIFY(shown.wait(10000));
    QVERIFY(!dock->showsTable() && !status->isVisible());
}

void TestWindowMap::lastMapStaysGreyed_data()
{
    // clang-format off
    QTest::addColumn<QString>("before"); // a document opened before, "" for none
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("typed");   // appended once the dock is open
    QTest::addColumn<int>("devices");      // on the map kept, 0 for none
    QTest::newRow("the file as opened, greyed once the text breaks")
        << "" << "5->t1:7\n7<-t1:5@Vol\n" << "7<-t9:5@Vol\n" << 2;
    QTest::newRow("the file as opened, the dock opened after it broke")
        << "" << "5->t1:7\n7<-t1:5@Vol\n9<-t1:5@Vol\n" << "" << 3;
    QTest::newRow("a file opened with an error after another: no map of another document")
        << "5->t1:7\n" << "5->t9:7\n" << "" << 0;
    // clang-format on
}

void TestWindowMap::lastMapStaysGreyed()
{
    QFETCH(QString, before);
    QFETCH(QString, opened);
    QFETCH(QString, typed);
    QFETCH(int, devices);
    TestWindow window;
    window.resize(1280, 800);
    if (!before.isEmpty()) {
        writeFile(m_dir.filePath("antes.qcf"), before.toUtf8());
        QVERIFY(window.open_path(m_dir.filePath("antes.qcf")));
    }
    writeFile(m_dir.filePath("abierto.qcf"), opened.toUtf8());
    QVERIFY(window.open_path(m_dir.filePath("abierto.qcf")));
    // Nothing of the map is made while it is hidden: the text as opened waits for the dock.
    QVERIFY(!window.findChild<MapDock *>());
    const bool breaksBeforeOpening = typed.isEmpty() && devices > 0;
    if (breaksBeforeOpening) {
        window.editor()->moveCursor(QTextCursor::End);
        window.editor()->insertPlainText("7<-t9:5@Vol\n");
    }
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *dock = window.findChild<MapDock *>();
    MapView *map = dock->mapView();
    if (!typed.isEmpty()) {
        QTRY_VERIFY(!map->isWorking() && map->graph().verified());
        window.editor()->moveCursor(QTextCursor::End);
        window.editor()->insertPlainText(typed);
        window.time().advance(400);
    }
    QTRY_VERIFY(map->isStale());
    QTRY_VERIFY(!map->isWorking());
    QCOMPARE(map->graph().nodes().size(), devices);
    auto *stale = dock->findChild<QLabel *>("mapaSinVerificar");
    QVERIFY(stale->isVisible());
    QCOMPARE(stale->text(), devices ? QString::fromUtf8("El texto no verifica: se muestra el último mapa válido.")
                                    : QString::fromUtf8("El texto no verifica: aún no hay mapa que mostrar."));
    if (devices)
        QCOMPARE(boxOpacity(map, 5), 0.35);
}

// Past the pause the dock says it is drawing; at the end the new map is fitted whole.
void TestWindowMap::slowMapSaysSo()
{
    TestWindow window;
    MapDock *dock = openDock(window, InstallationText::threeDestinations(15));
    MapView *map = dock->mapView();
    auto *status = dock->findChild<QLabel *>("mapaEstado");
    map->scale(4, 4);
    QSignalSpy shown(map, &MapView::shown);
    map->showText(InstallationText::threeDestinations(60));
    // The pause of 250 ms ends before the map does.
    window.time().advance(249);
    QVERIFY(!status->isVisible());
    window.time().advance(1);
    QVERIFY(map->isWorking());
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QString::fromUtf8("Dibujando el mapa…"));
    QVERIFY(shown.wait(10000));
    QVERIFY(!status->isVisible());
    const QRectF seen = map->mapToScene(map->viewport()->rect()).boundingRect();
    QVERIFY2(seen.adjusted(-1, -1, 1, 1).contains(map->sceneRect()),
             qPrintable(QStringLiteral("%1 x %2").arg(seen.width()).arg(seen.height())));
}

void TestWindowMap::searchCentresADevice()
{
    TestWindow window;
    MapDock *dock = openDock(window, InstallationText::threeDestinations(60));
    MapView *map = dock->mapView();
    map->scale(3, 3);
    map->centerOn(map->sceneRect().topLeft());
    // A device out of sight, nearest the middle of the map.
    int far = 0;
    for (int id = 2; id <= 61; ++id) {
        const QPointF middle = map->sceneRect().center();
        if (!map->viewport()->rect().contains(map->devicePoint(id))
            && (far == 0
                || QLineF(map->deviceRect(id).center(), middle).length()
                       < QLineF(map->deviceRect(far).center(), middle).length()))
            far = id;
    }
    QVERIFY(far > 0);
    auto *search = dock->findChild<QLineEdit *>("buscarDispositivo");
    search->setText(QString::number(far));
    QTest::keyClick(search, Qt::Key_Return);
    const QPoint centre = map->viewport()->rect().center();
    QVERIFY2((map->devicePoint(far) - centre).manhattanLength() < 4,
             qPrintable(
                 QStringLiteral("%1: %2,%3").arg(far).arg(map->devicePoint(far).x()).arg(map->devicePoint(far).y())));
    QCOMPARE(map->markedDevice(), far);
    QVERIFY(search->toolTip().isEmpty());
    search->setText("300");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(search->toolTip(), QString::fromUtf8("No hay ningún dispositivo «300» en el mapa."));
    // In the table, the device's row comes into view.
    dock->showTable(true);
    search->setText("45");
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(dock->tableView()->currentIndex().row(), 43);
    QVERIFY(search->toolTip().isEmpty());
}

// The device of the rule under the cursor and its neighbours at full strength, the rest
// dimmed; a comment dims nothing.
void TestWindowMap::followsTheEditor()
{
    TestWindow window;
    MapDock *dock = openDock(window, "# uno\n5->t1:7\n7<-t1:5@Vol\n8->ax:9\n9<-ax:8@Play\n");
    MapView *map = dock->mapView();
    QCOMPARE(boxOpacity(map, 9), 1.0);
    window.editor()->setTextCursor(window.editor()->cursorAtLine(3));
    QCOMPARE(map->markedDevice(), 7);
    QCOMPARE(boxOpacity(map, 7), 1.0);
    QCOMPARE(boxOpacity(map, 5), 1.0);
    QVERIFY(boxOpacity(map, 9) < 0.5);
    QVERIFY(boxOpacity(map, 8) < 0.5);
    window.editor()->setTextCursor(window.editor()->cursorAtLine(4));
    QCOMPARE(map->markedDevice(), 8);
    QVERIFY(boxOpacity(map, 5) < 0.5);
    QCOMPARE(boxOpacity(map, 9), 1.0);
    window.editor()->setTextCursor(window.editor()->cursorAtLine(1));
    QCOMPARE(map->markedDevice(), -1);
    QCOMPARE(boxOpacity(map, 5), 1.0);
}

// The status bar counts every warning, and the map dashes one edge for each here, ranges
// included.
void TestWindowMap::warningsCountWhatTheMapDashes_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("count");
    QTest::newRow("a sensor the device never takes") << "5->t1,ax:7\n7<-t1:5@Vol\n" << QString::fromUtf8("\u25b2 1 aviso");
    QTest::newRow("a device and a range on one line")
        << "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n" << QString::fromUtf8("\u25b2 2 avisos");
    QTest::newRow("a range of three that takes nothing") << "5->t1:7-9\n7<-ax:6@Vol\n"
                                                         << QString::fromUtf8("\u25b2 2 avisos");
    // clang-format on
}

void TestWindowMap::warningsCountWhatTheMapDashes()
{
    QFETCH(QString, text);
    QFETCH(QString, count);
    TestWindow window;
    MapDock *dock = openDock(window, text);
    window.editor()->refreshWarnings();
    QCOMPARE(window.findChild<QLabel *>("diagnostics")->text(), count);
    int dashed = 0;
    for (const DeviceGraph::Edge &edge : dock->mapView()->graph().edges())
        dashed += edge.warning;
    QCOMPARE(QString::fromUtf8("\u25b2 %1 %2").arg(dashed).arg(dashed == 1 ? "aviso" : "avisos"), count);
}

QTEST_MAIN(TestWindowMap)
void TestWindowMap::imageSavedFromTheMapsMenu_data()
{
    // clang-format off
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QByteArray>("start"); // of the file written
    QTest::newRow("PNG, the name completed") << "Imagen PNG (*.png)" << "mapa" << "mapa.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG, the name completed") << "Imagen SVG (*.svg)" << "mapa" << "mapa.svg" << QByteArray("<?xml");
    QTest::newRow("a name of its own kept") << "Imagen PNG (*.png)" << "plano.svg" << "plano.svg" << QByteArray("<?xml");
    // clang-format on
}

// "Guardar imagen..." on the map opens the window's dialog without waiting for it, and the
// name chosen is written, completed after the type chosen.
void TestWindowMap::imageSavedFromTheMapsMenu()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    TestWindow window;
    MapDock *dock = openDock(window, "5->t1:7\n7<-t1:5@Vol\n");
    emit dock->mapView()->imageRequested();
    auto *dialog = window.findChild<QFileDialog *>();
    // Reached at once: the dialog is open, not executed.
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Guardar imagen"));
    QCOMPARE(dialog->nameFilters(), QStringList({"Imagen PNG (*.png)", "Imagen SVG (*.svg)"}));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectNameFilter(filter);
    emit dialog->fileSelected(m_dir.filePath(typed));
    QVERIFY(fileBytes(m_dir.filePath(saved)).startsWith(start));
    QVERIFY(!visibleCriticalBox(window));
    // A file that cannot be written is told, not passed over.
    dialog->selectNameFilter(filter);
    emit dialog->fileSelected(QStringLiteral("/nonexistent/mapa"));
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QVERIFY(box->text().contains(QStringLiteral("/nonexistent/mapa.")));
    box->close();
    dialog->close();
}

// Without its plugin the dock says why there is no map, and the window goes on.
void TestWindowMap::mapThatCannotBeLoaded()
{
    class WindowWithoutMap : public TestWindow
    {
    public:
        const MapPanelFactory *load_map(QString *error) override
        {
            ++tries;
            *error = QStringLiteral("no existe el archivo");
            return nullptr;
        }
        int tries = 0;
    };
    WindowWithoutMap window;
    window.editor()->setText("5->t1:7\n7<-t1:5@Vol\n");
    auto *dock = window.findChild<QDockWidget *>("mapa");
    dock->toggleViewAction()->trigger();
    auto *reason = qobject_cast<QLabel *>(dock->widget());
    QVERIFY(reason && reason->isVisible());
    QCOMPARE(reason->text(), QStringLiteral("No se puede mostrar el mapa: no existe el archivo"));
    window.editor()->insertPlainText("9<-t1:5@Vol\n");
    window.time().advance(400);
    writeFile(m_dir.filePath("sinmapa.qcf"), "5->t1:7\n");
    QVERIFY(window.open_path(m_dir.filePath("sinmapa.qcf")));
    QCOMPARE(window.editor()->text(), QStringLiteral("5->t1:7\n"));
    // Shown again, it tries again.
    dock->toggleViewAction()->trigger();
    dock->toggleViewAction()->trigger();
    QCOMPARE(window.tries, 2);
}

#include "tst_windowmap.moc"
