// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar, the "&Configurar" menu with its network submenu, the insertion menus and About.
#include "mainwindow.h"

#include "nametables.h"
#include "ruleeditor.h"

#include <QAction>
#include <QActionGroup>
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
    // The menu bar reads: Archivo, Editar, Configurar, Sensores, Acciones, Acerca.
    create_file_menu();
    create_edit_menu();
    create_configure_menu();
    create_insertion_menus();
    create_about_menu();
}

void MainWindow::create_configure_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Configurar"));
    QAction *check = menu->addAction(QStringLiteral("Verificar"), this, &MainWindow::verify_command,
                                     QKeySequence(QStringLiteral("Ctrl+R")));
    QAction *send = menu->addAction(QStringLiteral("Subir"), this, &MainWindow::upload,
                                    QKeySequence(QStringLiteral("Ctrl+U")));
    enable_when_idle(check);
    enable_when_idle(send);
    menu->addSeparator();

    QMenu *ipMenu = menu->addMenu(QStringLiteral("Dirección IP (Red)"));
    if (ips.isEmpty()) {
        ipMenu->addAction(NetworkSelection::noAddressEntry())->setEnabled(false);
        return;
    }
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // The upload keeps the network it started with; the choice waits until it ends.
    enable_when_idle(group);
    for (const QString &ip : qAsConst(ips)) {
        QAction *entry = ipMenu->addAction(NetworkSelection::entryText(ip));
        entry->setCheckable(true);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, &MainWindow::edit_toggle_ip);
        ip_action.append(entry);
    }
    ip_action.first()->setChecked(true);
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

void MainWindow::discover_network(const NetworkSelection::Interfaces &interfaces)
{
    ips = NetworkSelection::discover(interfaces);
    if (ips.isEmpty()) {
        statuslabel->setText(NetworkSelection::noNetworkStatus());
        return;
    }
    iplocal = ips.first();
    network = NetworkSelection::prefix(iplocal);
    statuslabel->setText(NetworkSelection::statusText(iplocal));
}

void MainWindow::edit_toggle_ip()
{
    for (int i = 0; i < ip_action.size(); ++i) {
        if (ip_action.at(i)->isChecked()) {
            iplocal = ips.at(i);
            network = NetworkSelection::prefix(iplocal);
            statuslabel->setText(NetworkSelection::statusText(iplocal));
            return;
        }
    }
}

void MainWindow::sensors(QAction *entry)
{
    editor->textCursor().insertText(entry->text());
}

void MainWindow::actions(QAction *entry)
{
    if (NameTables::actionTakesNoMapping(entry->text())) {
        sensors(entry);
        return;
    }
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(entry->text() + QStringLiteral("[]"));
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
