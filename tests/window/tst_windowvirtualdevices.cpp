// SPDX-License-Identifier: GPL-3.0-or-later
// "Dispositivos virtuales" in the window: devices listening inside the program, the network
// entry they add, an upload into them through real sockets, the dock's rows, the map's marks,
// and stopping them.
#include "testwindow.h"

#include "app/map/mapuploadbadges.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "app/window/devicechoicedialog.h"
#include "app/window/unprogrammeddialog.h"
#include "upload/udpdatagramsender.h"

#include <QDockWidget>
#include <QHostAddress>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUdpSocket>

namespace {

const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");
const QList<int> exampleDevices = {5, 7, 9};

bool canBind(const QString &address)
{
    QUdpSocket socket;
    return socket.bind(QHostAddress(address), 12000);
}

// A loopback network 127.79.x. of its own for each window, whose port 12000 is free on every
// device: another test binds 127.0.0.5, .7 and .9, and runs of two builds may overlap.
QString freeLoopbackPrefix(const QList<int> &ids)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString prefix = QStringLiteral("127.79.%1.").arg(QRandomGenerator::global()->bounded(2, 250));
        if (std::all_of(ids.begin(), ids.end(), [&prefix](int id) { return canBind(prefix + QString::number(id)); }))
            return prefix;
    }
    return QString();
}

// The window with its upload paced on the window's own time, as the program's is, so that
// the datagrams' times and the upload's pauses are one reading the test moves by hand.
class VirtualTestWindow : public TestWindow
{
public:
    explicit VirtualTestWindow(const NetworkSelection::Interfaces &interfaces = {{"127.0.0.1"}, {"10.0.0.5"}})
        : TestWindow(interfaces), prefix(freeLoopbackPrefix({1, 5, 7, 9, 11}))
    {}

    std::unique_ptr<Clock> create_upload_clock() override { return std::unique_ptr<Clock>(time().makeClock(nullptr)); }
    QString virtual_network() override { return prefix; }
    QString programNetwork() { return MainWindow::virtual_network(); }

    QString prefix;
};

QDockWidget *virtualDock(QMainWindow &window)
{
    return window.findChild<QDockWidget *>(QStringLiteral("dispositivosVirtuales"));
}

QTreeWidget *virtualRows(QMainWindow &window)
{
    return window.findChild<QTreeWidget *>(QStringLiteral("filasVirtuales"));
}

// "5: 127.79.3.5 | programado | 4 | 250,0 ms", one per device, the prefix written as P.
QStringList rows(QMainWindow &window, const QString &prefix)
{
    QStringList texts;
    const QTreeWidget *tree = virtualRows(window);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = tree->topLevelItem(row);
        QStringList columns;
        for (int column = 0; column < tree->columnCount(); ++column)
            columns << item->text(column);
        texts << columns.join(QStringLiteral(" | ")).replace(prefix, QStringLiteral("P"));
    }
    return texts;
}

// The lines under a device's row: its program as rule lines, then its problems.
QStringList linesUnder(QMainWindow &window, int row)
{
    QStringList lines;
    const QTreeWidgetItem *item = virtualRows(window)->topLevelItem(row);
    for (int i = 0; i < item->childCount(); ++i)
        lines << item->child(i)->text(0);
    return lines;
}

int messagesReceived(QMainWindow &window)
{
    int total = 0;
    const QTreeWidget *tree = virtualRows(window);
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        total += tree->topLevelItem(row)->text(2).section(QLatin1Char(' '), 0, 0).toInt();
    return total;
}

QProgressBar *progressBar(QMainWindow &window)
{
    return window.statusBar()->findChild<QProgressBar *>();
}

// Moves the upload on one pause at a time, each datagram read as it arrives before time
// moves again: the dock counts every message the upload has sent so far, after the before
// it counted as the upload started. The progress bar counts too the messages of devices it
// could not send to (unsent, once they are done).
bool runUpload(VirtualTestWindow &window, int before, int unsent = 0)
{
    while (true) {
        const int sent = before + progressBar(window)->value() - unsent;
        if (!QTest::qWaitFor([&] { return messagesReceived(window) >= sent; }, 5000))
            return false;
        if (!window.busy())
            return true;
        window.time().advance(250);
    }
}

QStringList networkEntries(QMainWindow &window, const QString &prefix)
{
    QStringList entries = describeMenu(entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu());
    for (QString &text : entries)
        text.replace(prefix, QStringLiteral("P"));
    return entries;
}

// "red 120 other 0": how many pixels of place are drawn in a red ink, and how many in any
// other dark ink.
QString inks(const QImage &drawn, const QRect &place)
{
    int red = 0;
    int other = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100)
                ++red;
            else if (pixel.lightness() < 100)
                ++other;
        }
    }
    return QStringLiteral("red %1 other %2").arg(red).arg(other);
}

QString badges(const MapView *map, const QList<int> &ids)
{
    QStringList shown;
    for (int id : ids)
        shown << QStringLiteral("%1 %2").arg(id).arg(map->uploadBadges()->text(id));
    return shown.join(QStringLiteral(", "));
}

// The colour a device's label is filled with, as the map draws it.
QColor labelColour(MapView *map, int id)
{
    const QRect label = map->mapFromScene(map->uploadBadges()->labelRect(id)).boundingRect();
    const QImage drawn = map->viewport()->grab().toImage();
    return drawn.pixelColor(label.left() + 4, label.center().y());
}

} // namespace

class TestWindowVirtualDevices : public QObject
{
    Q_OBJECT
private slots:
    void startListensAndAddsTheNetwork();
    void startRefusedWhenAnAddressIsTaken();
    void uploadProgramsThem_data();
    void uploadProgramsThem();
    void mapShowsWhatEachOneHolds();
    void problemsShowUnderTheirRow();
    void devicesAddedToTheTextAreListenedToAtSubir_data();
    void devicesAddedToTheTextAreListenedToAtSubir();
    void stopClosesEverySocket();
    void closingTheWindowClosesEverySocket();

private:
    QTemporaryDir m_dir;
};

void TestWindowVirtualDevices::startListensAndAddsTheNetwork()
{
    QCOMPARE(NetworkSelection::virtualEntryText("127.0.0.1"), QStringLiteral("127.0.0.1 (dispositivos virtuales)"));
    VirtualTestWindow window;
    QVERIFY(!window.prefix.isEmpty());
    QCOMPARE(window.programNetwork(), QStringLiteral("127.0.0."));
    // Nothing of them is made before they are first started.
    QVERIFY(!virtualDock(window));
    window.editor()->setPlainText(example + QStringLiteral("# 11<-t1:5@Vol\n1000->t1:5\n"));
    QAction *start = entry(window, "&Configurar", "Dispositivos virtuales");
    start->trigger();

    QVERIFY(start->isChecked());
    QVERIFY(virtualDock(window)->isVisible());
    QVERIFY(!(virtualDock(window)->features() & QDockWidget::DockWidgetClosable));
    // Only the devices with rules that name a host; each address is taken.
    QCOMPARE(rows(window, window.prefix), QStringList({QString::fromUtf8("5: P5 | esperando | 0 | —"),
                                                       QString::fromUtf8("7: P7 | esperando | 0 | —"),
                                                       QString::fromUtf8("9: P9 | esperando | 0 | —")}));
    for (int id : exampleDevices)
        QVERIFY(!canBind(window.prefix + QString::number(id)));
    QVERIFY(canBind(window.prefix + "11"));
    QCOMPARE(window.findChild<QLabel *>("estadoVirtuales")->text().replace(window.prefix, "P"),
             QStringLiteral("3 dispositivos virtuales escuchan en PN:12000. Subir los programa."));

    // Their network is added to the choice and chosen, and the status bar says so.
    QCOMPARE(networkEntries(window, window.prefix),
             QStringList(
                 {"10.0.0.5 (10.0.0.0) [ ]", "P1 (dispositivos virtuales) [x]", "---", "Actualizar direcciones"}));
    QCOMPARE(window.network(), window.prefix);
    QCOMPARE(window.iplocal(), window.prefix + "1");
    QCOMPARE(window.ips(), QStringList({"10.0.0.5"}));
    QCOMPARE(window.statuslabel()->text().replace(window.prefix, "P"),
             QStringLiteral("RED P0   IP P1 (dispositivos virtuales)    "));

    // Another address may be chosen meanwhile, and theirs again.
    window.ip_action().at(0)->trigger();
    QCOMPARE(window.network(), QStringLiteral("10.0.0."));
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 10.0.0.0   IP 10.0.0.5    "));
    window.findChild<QAction *>("redVirtual")->trigger();
    QCOMPARE(window.network(), window.prefix);

    // Reading the addresses again keeps their entry, chosen.
    window.interfacesNow = {{"10.0.0.5"}, {"192.168.1.23"}};
    entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()->actions().last()->trigger();
    QCOMPARE(networkEntries(window, window.prefix),
             QStringList({"10.0.0.5 (10.0.0.0) [ ]", "192.168.1.23 (192.168.1.0) [ ]",
                          "P1 (dispositivos virtuales) [x]", "---", "Actualizar direcciones"}));
    QCOMPARE(window.network(), window.prefix);
}

void TestWindowVirtualDevices::startRefusedWhenAnAddressIsTaken()
{
    VirtualTestWindow window;
    window.editor()->setPlainText(example);
    QUdpSocket taken;
    QVERIFY(taken.bind(QHostAddress(window.prefix + "7"), 12000));
    QAction *start = entry(window, "&Configurar", "Dispositivos virtuales");
    start->trigger();

    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QCOMPARE(box->text().replace(window.prefix, "P"),
             QString::fromUtf8("No se pueden iniciar los dispositivos virtuales: no se puede escuchar en "
                               "P7:12000: la dirección ya está en uso"));
    box->close();
    QVERIFY(!start->isChecked());
    // All or none: the addresses it took before the refusal are free again.
    QVERIFY(canBind(window.prefix + "5"));
    QCOMPARE(networkEntries(window, window.prefix),
             QStringList({"10.0.0.5 (10.0.0.0) [x]", "---", "Actualizar direcciones"}));
    QCOMPARE(window.network(), QStringLiteral("10.0.0."));

    // Once the address is free, they start.
    taken.close();
    start->trigger();
    QVERIFY(start->isChecked());
    QCOMPARE(window.network(), window.prefix);
}

void TestWindowVirtualDevices::uploadProgramsThem_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::newRow("one after another") << false;
    QTest::newRow("in parallel") << true;
}

void TestWindowVirtualDevices::uploadProgramsThem()
{
    QFETCH(bool, parallel);
    VirtualTestWindow window;
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath(parallel ? "paralelo" : "serie");
    entry(window, "&Configurar", "Programar en paralelo")->setChecked(parallel);
    entry(window, "&Configurar", "Dispositivos virtuales")->trigger();

    entry(window, "&Configurar", "Subir")->trigger();
    QVERIFY(window.busy());
    // Neither they nor the network can be changed under the upload.
    QVERIFY(!entry(window, "&Configurar", "Dispositivos virtuales")->isEnabled());
    QVERIFY(!window.findChild<QPushButton *>("detenerVirtuales")->isEnabled());
    QTRY_COMPARE(rows(window, window.prefix).first(), QString::fromUtf8("5: P5 | programando 0/1 | 1 | —"));
    QVERIFY(runUpload(window, 0));

    QCOMPARE(rows(window, window.prefix),
             QStringList({"5: P5 | programado | 4 | 250,0 ms", "7: P7 | programado | 4 | 250,0 ms",
                          "9: P9 | programado | 4 | 250,0 ms"}));
    QCOMPARE(linesUnder(window, 0), QStringList({"5->t1,ax:7,9-12"}));
    QCOMPARE(linesUnder(window, 1), QStringList({"7<-t1:5@Vol[10,100]"}));
    QCOMPARE(linesUnder(window, 2), QStringList({"9<-ax:5@Wave1"}));
    // A row, or its program's line, activated shows the device's first rule in the text.
    QTreeWidget *tree = virtualRows(window);
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("7<-t1:5@Vol[10,100]"));
    tree->setCurrentItem(tree->topLevelItem(2)->child(0));
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("9<-ax:5@Onda1"));
    QVERIFY(window.console()->toPlainText().contains("\n5: " + window.prefix + "5\n"));
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubido... OK.\n")));
    // The test's own senders saw nothing: the datagrams went through the system's sockets.
    QVERIFY(window.senders.lines.isEmpty());
    QVERIFY(window.findChild<QPushButton *>("detenerVirtuales")->isEnabled());
    QVERIFY(entry(window, "&Configurar", "Dispositivos virtuales")->isEnabled());

    // The list of devices left unprogrammed can say they are programmed: they said so.
    window.show_unprogrammed();
    auto *list = window.findChild<UnprogrammedDialog *>();
    QVERIFY(list);
    QCOMPARE(list->emptyLabel()->text(), QStringLiteral("Todos los dispositivos quedaron programados."));
}

void TestWindowVirtualDevices::mapShowsWhatEachOneHolds()
{
    VirtualTestWindow window;
    window.resize(1100, 700);
    // Device 0 names no host: it has no virtual device, and the upload sends it nothing.
    window.editor()->setPlainText(example + "0->t1:7\n");
    window.savePaths << m_dir.filePath("mapa");
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    entry(window, "&Configurar", "Dispositivos virtuales")->trigger();
    window.upload();
    QVERIFY(runUpload(window, 0, 4));
    QCOMPARE(badges(map, {0, 5, 7, 9}), QString::fromUtf8("0 no válida, 5 programado, 7 programado, 9 programado"));
    QVERIFY(map->uploadBadges()->toolTip(7).startsWith(QStringLiteral("Subida: programado\n")));
    QVERIFY(!map->uploadBadges()->toolTip(0).contains(QStringLiteral("Difiere")));
    const QColor programmed = labelColour(map, 7);

    // Another program reaches device 7 after the upload: it now holds another record, and
    // the map marks it with what differs.
    UdpDatagramSender other;
    QString error;
    QVERIFY(other.open(window.prefix + "7", 12000, &error));
    for (const OscMessage &message : {OscMessage::initprog(), OscMessage("/receive", {0, 5, 5, 20, 100}),
                                      OscMessage::commit(), OscMessage::endprog()}) {
        window.time().advance(250);
        QVERIFY(other.send(message, &error));
        const int before = messagesReceived(window);
        QTRY_COMPARE(messagesReceived(window), before + 1);
    }
    QTRY_COMPARE(badges(map, {0, 5, 7, 9}), QString::fromUtf8("0 no válida, 5 programado, 7 difiere, 9 programado"));
    const QString tip = map->uploadBadges()->toolTip(7);
    QVERIFY2(tip.startsWith(QStringLiteral("Subida: difiere\nDifiere del texto:\n")), qPrintable(tip));
    QVERIFY2(tip.section(QLatin1Char('\n'), 2, 2).contains(QStringLiteral("7<-t1:5@Vol[20,100]")), qPrintable(tip));
    QCOMPARE(linesUnder(window, 1), QStringList({"7<-t1:5@Vol[20,100]"}));
    // Drawn in the errors' red, where it was green.
    const QColor marked = labelColour(map, 7);
    QVERIFY2(marked.red() > 150 && marked.green() < 80, qPrintable(marked.name()));
    QVERIFY2(programmed.green() > programmed.red(), qPrintable(programmed.name()));
    window.show_unprogrammed();
    QCOMPARE(window.findChild<UnprogrammedDialog *>()->emptyLabel()->text(),
             QStringLiteral("Se enviaron los mensajes de todos los dispositivos."));
}

void TestWindowVirtualDevices::devicesAddedToTheTextAreListenedToAtSubir_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("status");
    QTest::newRow("one more") << example << "3 dispositivos virtuales escuchan en PN:12000. Subir los programa.";
    QTest::newRow("none at first") << "# luego\n"
                                   << QString::fromUtf8("El texto aún no tiene dispositivos: Subir escuchará en "
                                                        "PN:12000 como los que tenga entonces.");
}

// Two messages to a device closer than the pause: its row says "con errores" and, under its
// rule lines, names the problem, drawn in the errors' red.
void TestWindowVirtualDevices::problemsShowUnderTheirRow()
{
    VirtualTestWindow window;
    window.resize(1100, 700);
    window.editor()->setPlainText(example);
    entry(window, "&Configurar", "Dispositivos virtuales")->trigger();
    UdpDatagramSender other;
    QString error;
    QVERIFY(other.open(window.prefix + "5", 12000, &error));
    QVERIFY(other.send(OscMessage::initprog(), &error));
    QTRY_COMPARE(messagesReceived(window), 1);
    window.time().advance(100);
    QVERIFY(other.send(OscMessage("/send", {0, 129, 7, 7, 9, 12, 0, 0}), &error));
    QTRY_COMPARE(messagesReceived(window), 2);
    QCOMPARE(rows(window, window.prefix).first(), QStringLiteral("5: P5 | con errores | 2 | 100,0 ms"));
    const QStringList lines = linesUnder(window, 0);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("5->t1,ax:7,9-12"));
    QVERIFY2(lines.last().contains(QStringLiteral("100,0 ms")), qPrintable(lines.last()));

    // The problem's line and the state are drawn in the errors' red, and nothing else in them.
    QTreeWidget *tree = virtualRows(window);
    tree->expandAll();
    tree->header()->resizeSection(0, 120);
    const QImage drawn = tree->viewport()->grab().toImage();
    QTreeWidgetItem *row = tree->topLevelItem(0);
    const QRect state = tree->visualRect(tree->model()->index(0, 1));
    for (const QRect &place : {tree->visualItemRect(row->child(1)) & drawn.rect(), state & drawn.rect()}) {
        const QString seen = inks(drawn, place);
        QVERIFY2(seen.section(QLatin1Char(' '), 1, 1).toInt() > 20 && seen.endsWith(QStringLiteral(" other 0")),
                 qPrintable(seen));
    }
}

// A device written into the text after they started is listened to as Subir starts.
void TestWindowVirtualDevices::devicesAddedToTheTextAreListenedToAtSubir()
{
    QFETCH(QString, first);
    QFETCH(QString, status);
    VirtualTestWindow window;
    window.editor()->setPlainText(first);
    window.savePaths << m_dir.filePath(QTest::currentDataTag());
    entry(window, "&Configurar", "Dispositivos virtuales")->trigger();
    QCOMPARE(window.findChild<QLabel *>("estadoVirtuales")->text().replace(window.prefix, "P"), status);
    window.editor()->setPlainText(example + "11<-t1:5@Vol\n");
    window.upload();
    QVERIFY(runUpload(window, 0));
    QCOMPARE(rows(window, window.prefix),
             QStringList({"5: P5 | programado | 4 | 250,0 ms", "7: P7 | programado | 4 | 250,0 ms",
                          "9: P9 | programado | 4 | 250,0 ms", "11: P11 | programado | 4 | 250,0 ms"}));
    QCOMPARE(linesUnder(window, 3), QStringList({"11<-t1:5@Vol"}));

    // A device that only the text has, and the upload does not program, is not listened to:
    // the others go on holding what they received.
    window.editor()->setPlainText(example + "11<-t1:5@Vol\n13<-t1:5@Vol\n");
    entry(window, "&Configurar", "Subir a...")->trigger();
    auto *choice = window.findChild<DeviceChoiceDialog *>();
    QVERIFY(choice);
    for (int row = 1; row < choice->list()->count(); ++row)
        choice->list()->item(row)->setCheckState(Qt::Unchecked);
    choice->uploadButton()->click();
    QVERIFY(runUpload(window, 16));
    QCOMPARE(rows(window, window.prefix),
             QStringList({"5: P5 | programado | 8 | 250,0 ms", "7: P7 | programado | 4 | 250,0 ms",
                          "9: P9 | programado | 4 | 250,0 ms", "11: P11 | programado | 4 | 250,0 ms"}));

    // Then programmed alone, the new device is listened to beside the others, which keep
    // what they hold.
    entry(window, "&Configurar", "Subir a...")->trigger();
    choice = window.findChild<DeviceChoiceDialog *>();
    QVERIFY(choice);
    for (int row = 0; row < choice->list()->count(); ++row)
        choice->list()->item(row)->setCheckState(row == choice->list()->count() - 1 ? Qt::Checked : Qt::Unchecked);
    choice->uploadButton()->click();
    QVERIFY(runUpload(window, 20));
    QCOMPARE(rows(window, window.prefix),
             QStringList({"5: P5 | programado | 8 | 250,0 ms", "7: P7 | programado | 4 | 250,0 ms",
                          "9: P9 | programado | 4 | 250,0 ms", "11: P11 | programado | 4 | 250,0 ms",
                          "13: P13 | programado | 4 | 250,0 ms"}));
}

void TestWindowVirtualDevices::stopClosesEverySocket()
{
    VirtualTestWindow window;
    window.editor()->setPlainText(example);
    window.savePaths << m_dir.filePath("detener");
    // The address chosen before they start is chosen again once they stop.
    window.interfacesNow = {{"10.0.0.5"}, {"192.168.1.23"}};
    entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()->actions().last()->trigger();
    window.ip_action().at(1)->trigger();
    QAction *start = entry(window, "&Configurar", "Dispositivos virtuales");
    start->trigger();
    window.upload();
    QVERIFY(runUpload(window, 0));
    // Another program starts programming device 7, and they stop under it.
    UdpDatagramSender other;
    QString error;
    QVERIFY(other.open(window.prefix + "7", 12000, &error));
    window.time().advance(250);
    QVERIFY(other.send(OscMessage::initprog(), &error));
    QTRY_COMPARE(messagesReceived(window), 13);

    window.findChild<QPushButton *>("detenerVirtuales")->click();
    for (int id : exampleDevices)
        QVERIFY(canBind(window.prefix + QString::number(id)));
    QVERIFY(!start->isChecked());
    QCOMPARE(networkEntries(window, window.prefix),
             QStringList(
                 {"10.0.0.5 (10.0.0.0) [ ]", "192.168.1.23 (192.168.1.0) [x]", "---", "Actualizar direcciones"}));
    QCOMPARE(window.network(), QStringLiteral("192.168.1."));
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 192.168.1.0   IP 192.168.1.23    "));
    // The dock keeps what they received, and may be closed now.
    QVERIFY(virtualDock(window)->isVisible());
    QTRY_COMPARE(rows(window, window.prefix),
                 QStringList({"5: P5 | programado | 4 | 250,0 ms", "7: P7 | incompleto | 5 | 250,0 ms",
                              "9: P9 | programado | 4 | 250,0 ms"}));
    QCOMPARE(window.findChild<QLabel *>("estadoVirtuales")->text(),
             QStringLiteral("Dispositivos virtuales detenidos: se muestra lo que recibieron."));
    QVERIFY(virtualDock(window)->features() & QDockWidget::DockWidgetClosable);
    QVERIFY(!window.findChild<QPushButton *>("detenerVirtuales")->isVisible());

    // Started again from the menu, and stopped from it.
    start->trigger();
    QVERIFY(start->isChecked());
    QCOMPARE(rows(window, window.prefix).first(), QString::fromUtf8("5: P5 | esperando | 0 | —"));
    start->trigger();
    QVERIFY(!start->isChecked());
    for (int id : exampleDevices)
        QVERIFY(canBind(window.prefix + QString::number(id)));
    QCOMPARE(window.network(), QStringLiteral("192.168.1."));
}

void TestWindowVirtualDevices::closingTheWindowClosesEverySocket()
{
    VirtualTestWindow window;
    window.editor()->setPlainText(example);
    window.editor()->document()->setModified(false);
    entry(window, "&Configurar", "Dispositivos virtuales")->trigger();
    QVERIFY(!canBind(window.prefix + "5"));
    QVERIFY(window.close());
    for (int id : exampleDevices)
        QVERIFY(canBind(window.prefix + QString::number(id)));
}

QTEST_MAIN(TestWindowVirtualDevices)
#include "tst_windowvirtualdevices.moc"
