// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar, the "&Configurar" menu with its network submenu, the insertion menus and About.
#include "app/window/mainwindow.h"

#include "app/map/mapview.h"
#include "base/version.h"
#include "language/nametables.h"
#include "app/editor/ruleeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextCursor>

namespace {

// Adds one entry per word; a separator before each index listed in breaks.
void addWords(QMenu *menu, const QStringList &words, const QList<int> &breaks)
{
    for (int i = 0; i < words.size(); ++i) {
        if (breaks.contains(i))
            menu->addSeparator();
        menu->addAction(words.at(i));
    }
}

} // namespace

void MainWindow::create_menus()
{
    // The menu bar reads: Archivo, Editar, Configurar, Sensores, Acciones, Acerca, Ayuda.
    create_file_menu();
    create_edit_menu();
    create_configure_menu();
    create_insertion_menus();
    create_about_menu();
    create_help_menu();
}

void MainWindow::create_configure_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Configurar"));
    QAction *check = menu->addAction(QStringLiteral("Verificar"), this, &MainWindow::verify_command,
                                     QKeySequence(QStringLiteral("Ctrl+R")));
    QAction *send = menu->addAction(QStringLiteral("Subir"), this, &MainWindow::upload,
                                    QKeySequence(QStringLiteral("Ctrl+U")));
    QAction *sendTo = menu->addAction(QStringLiteral("Subir a..."), this, &MainWindow::upload_to);
    QAction *sendChanges = menu->addAction(QStringLiteral("Subir cambios"), this, &MainWindow::upload_changes);
    retry_action = menu->addAction(QStringLiteral("Reintentar fallidos"), this, &MainWindow::retry_failed);
    retry_action->setEnabled(false);
    for (QAction *action : {check, send, sendTo, sendChanges})
        enable_when_idle(action);
    connect(this, &MainWindow::busy_changed, this, &MainWindow::update_retry);
    parallel_action = menu->addAction(QStringLiteral("Programar en paralelo"));
    parallel_action->setCheckable(true);
    parallel_action->setToolTip(QStringLiteral("Programar todos los dispositivos a la vez"));
    QAction *map = map_dock->toggleViewAction();
    map->setText(QStringLiteral("Mapa de dispositivos"));
    map->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    menu->addAction(map);
    menu->addSeparator();

    ip_menu = menu->addMenu(QString::fromUtf8("Dirección IP (Red)"));
    fill_ip_menu();
}

void MainWindow::create_insertion_menus()
{
    QMenu *sensorMenu = menuBar()->addMenu(QStringLiteral("&Sensores"));
    addWords(sensorMenu, NameTables::sensors(), {7, 10, 13});
    connect(sensorMenu, &QMenu::triggered, this, &MainWindow::sensors);

    // The Spanish words, without Delay1.
    QStringList words = NameTables::spanishActions();
    words.removeAll(QStringLiteral("Delay1"));
    QMenu *actionMenu = menuBar()->addMenu(QStringLiteral("&Acciones"));
    addWords(actionMenu, words, {10, 13, 16, 19});
    connect(actionMenu, &QMenu::triggered, this, &MainWindow::actions);
}

void MainWindow::create_about_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Acerca"));
    menu->addAction(QStringLiteral("Acerca de Quimbelo Configurador..."), this, &MainWindow::about);
}

void MainWindow::discover_network(const NetworkSelection::Interfaces &found)
{
    network_interfaces = found;
    ips = NetworkSelection::discover(network_interfaces);
    if (ips.isEmpty()) {
        iplocal.clear();
        network.clear();
        statuslabel->setText(NetworkSelection::noNetworkStatus());
        return;
    }
    // The chosen address stays chosen while it exists.
    if (!ips.contains(iplocal))
        iplocal = ips.first();
    network = NetworkSelection::prefix(iplocal);
    statuslabel->setText(NetworkSelection::statusText(iplocal, NetworkSelection::prefixLength(network_interfaces, iplocal)));
}

void MainWindow::fill_ip_menu()
{
    ip_menu->clear();
    ip_action.clear();
    delete ip_group;
    ip_group = new QActionGroup(this);
    ip_group->setExclusive(true);
    // The upload keeps the network it started with; the choice waits until it ends.
    enable_when_idle(ip_group);
    if (ips.isEmpty()) {
        ip_menu->addAction(NetworkSelection::noAddressEntry())->setEnabled(false);
    } else {
        for (const QString &ip : qAsConst(ips)) {
            QAction *entry = ip_menu->addAction(NetworkSelection::entryText(ip));
            entry->setCheckable(true);
            ip_group->addAction(entry);
            connect(entry, &QAction::triggered, this, &MainWindow::edit_toggle_ip);
            ip_action.append(entry);
        }
        ip_action.at(int(ips.indexOf(iplocal)))->setChecked(true);
    }
    ip_menu->addSeparator();
    QAction *refresh = ip_menu->addAction(QStringLiteral("Actualizar direcciones"), this, &MainWindow::refresh_network);
    enable_when_idle(refresh);
}

NetworkSelection::Interfaces MainWindow::read_interfaces()
{
    return NetworkSelection::systemInterfaces();
}

void MainWindow::refresh_network()
{
    discover_network(read_interfaces());
    fill_ip_menu();
    update_retry();
    map_view->setNetwork(network);
}

void MainWindow::edit_toggle_ip()
{
    for (int i = 0; i < ip_action.size(); ++i) {
        if (ip_action.at(i)->isChecked()) {
            iplocal = ips.at(i);
            network = NetworkSelection::prefix(iplocal);
            statuslabel->setText(
                NetworkSelection::statusText(iplocal, NetworkSelection::prefixLength(network_interfaces, iplocal)));
            update_retry();
            map_view->setNetwork(network);
            return;
        }
    }
}

void MainWindow::sensors(QAction *entry)
{
    insert_name(entry->text());
}

void MainWindow::actions(QAction *entry)
{
    insert_name(entry->text());
}

// Sensors, and the actions that take no mapping, go in alone; other actions with "[]" and
// the cursor between the brackets, ready for the mapping.
void MainWindow::insert_name(const QString &name)
{
    QTextCursor cursor = editor->textCursor();
    if (NameTables::actionCode(name) < 0 || NameTables::actionTakesNoMapping(name)) {
        editor->insertExact(cursor, name);
        return;
    }
    editor->insertExact(cursor, name + QStringLiteral("[]"));
    cursor.movePosition(QTextCursor::Left);
    editor->setTextCursor(cursor);
}

void MainWindow::about()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Acerca de Quimbelo Configurador"),
                    QStringLiteral("Quimbelo Configurador\n\n"
                                   "Escriba las reglas de envío y de recepción de sus dispositivos, "
                                   "verifíquelas y súbalas por la red local.\n\n"
                                   "Versión " QUIMBELO_VERSION "\n"
                                   "Programa libre bajo la licencia GPL, versión 3 o posterior. "
                                   "Hecho con Qt y liblo."));
    box.setIconPixmap(QPixmap(QStringLiteral(":/img/icon.jpg")).scaled(96, 96, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
    box.exec();
}
