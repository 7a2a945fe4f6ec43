// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar, the "&Configurar" menu with its network submenu, the insertion menus and About.
#include "app/window/mainwindow.h"

#include "app/window/mapdockhost.h"
#include "base/version.h"
#include "app/window/networkchoice.h"
#include "language/nametables.h"
#include "app/editor/ruleeditor.h"

#include <QAction>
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
    // Each index in breaks is zero-based and puts the separator before that word: with 7, the line
    // falls between the seventh and the eighth. An index past the end of the list adds nothing.
    for (int i = 0; i < words.size(); ++i) {
        if (breaks.contains(i))
            menu->addSeparator();
        // The entries get no slot of their own; a click reaches the window through the menu's
        // triggered signal, with the word as the entry's text.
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

// Dereferences m_map and m_networkChoice, so both must exist before the menus are built. The
// virtual devices host need not: it is made at the first start.
void MainWindow::create_configure_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Configurar"));
    // The toolbar shows these two as well.
    m_verifyAction = menu->addAction(QStringLiteral("Verificar"), this, &MainWindow::verify_command,
                                     QKeySequence(QStringLiteral("Ctrl+R")));
    m_verifyAction->setObjectName(QStringLiteral("verificar"));
    m_uploadAction = menu->addAction(QStringLiteral("Subir"), this, &MainWindow::upload,
                                     QKeySequence(QStringLiteral("Ctrl+U")));
    m_uploadAction->setObjectName(QStringLiteral("subir"));
    QAction *sendTo = menu->addAction(QStringLiteral("Subir a..."), this, &MainWindow::upload_to);
    QAction *sendChanges = menu->addAction(QStringLiteral("Subir cambios"), this, &MainWindow::upload_changes);
    m_retryAction = menu->addAction(QStringLiteral("Reintentar fallidos"), this, &MainWindow::retry_failed);
    // Also a guard: retry() returns while this entry is disabled, even when the request comes from
    // the map. update_retry() decides when it opens.
    m_retryAction->setEnabled(false);
    // "Reintentar fallidos" stays out of this list: the end of any busy spell would enable it,
    // even with nothing to retry.
    for (QAction *action : {m_verifyAction, m_uploadAction, sendTo, sendChanges})
        enable_when_idle(action);
    connect(this, &MainWindow::busy_changed, this, &MainWindow::update_retry);
    // Read once in start_upload(), so a change made during an upload counts from the next one.
    m_parallelAction = menu->addAction(QStringLiteral("Programar en paralelo"));
    m_parallelAction->setCheckable(true);
    m_parallelAction->setToolTip(QStringLiteral("Programar todos los dispositivos a la vez"));
    // The action belongs to the dock, and Qt keeps its check mark in step with whether the dock is
    // shown.
    QAction *map = m_map->dock()->toggleViewAction();
    map->setText(QStringLiteral("Mapa de dispositivos"));
    map->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    menu->addAction(map);
    menu->addSeparator();

    m_networkChoice->setMenu(menu->addMenu(QString::fromUtf8("Dirección IP (Red)")));
    // Beside the network choice it adds an entry to, after every entry that was there.
    m_virtualAction = menu->addAction(QStringLiteral("Dispositivos virtuales"), this, &MainWindow::virtual_devices);
    m_virtualAction->setObjectName(QStringLiteral("dispositivosVirtuales"));
    // Qt flips the mark on the click, before the slot runs. virtual_devices() therefore goes by
    // isRunning(), and follow_virtual_devices() sets the mark to the real state, for instance back
    // to unchecked after a failed start.
    m_virtualAction->setCheckable(true);
    m_virtualAction->setToolTip(
        QStringLiteral("Escuchar en este equipo como los dispositivos del texto, para ensayar la subida sin ellos"));
    enable_when_idle(m_virtualAction);
    connect(this, &MainWindow::busy_changed, m_networkChoice, &NetworkChoice::setLocked);
    connect(m_networkChoice, &NetworkChoice::entryTriggered, this, &MainWindow::edit_toggle_ip);
    connect(m_networkChoice, &NetworkChoice::refreshRequested, this, &MainWindow::refresh_network);
    // Another choice can change network(), on which the status text and the right to retry both
    // depend.
    connect(m_networkChoice, &NetworkChoice::changed, this, [this] {
        follow_network();
        update_retry();
        m_map->networkChanged();
    });
}

void MainWindow::create_insertion_menus()
{
    QMenu *sensorMenu = menuBar()->addMenu(QStringLiteral("&Sensores"));
    // The breaks are positions in the sensor table: a name added before one of them shifts the
    // groups.
    addWords(sensorMenu, NameTables::sensors(), {7, 10, 13});
    connect(sensorMenu, &QMenu::triggered, this, &MainWindow::sensors);

    // The Spanish words, without Delay1.
    QStringList words = NameTables::spanishActions();
    words.removeAll(QStringLiteral("Delay1"));
    QMenu *actionMenu = menuBar()->addMenu(QStringLiteral("&Acciones"));
    // Counted after Delay1 is taken out of the local copy, not in the positions of the full table.
    addWords(actionMenu, words, {10, 13, 16, 19});
    connect(actionMenu, &QMenu::triggered, this, &MainWindow::actions);
}

void MainWindow::create_about_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Acerca"));
    menu->addAction(QStringLiteral("Acerca de Quimbelo Configurador..."), this, &MainWindow::about);
}

void MainWindow::follow_network()
{
    m_statusLabel->setText(m_networkChoice->statusText());
}

const QStringList &MainWindow::ips() const
{
    return m_networkChoice->addresses();
}

const QString &MainWindow::iplocal() const
{
    return m_networkChoice->localAddress();
}

// Empty when there is no local network; upload_to() tests for that before it builds a device's
// address.
const QString &MainWindow::network() const
{
    return m_networkChoice->prefix();
}

const QList<QAction *> &MainWindow::ip_action() const
{
    return m_networkChoice->entries();
}

NetworkSelection::Interfaces MainWindow::read_interfaces()
{
    return NetworkSelection::systemInterfaces();
}

void MainWindow::refresh_network()
{
    m_networkChoice->rediscover(read_interfaces());
}

void MainWindow::edit_toggle_ip()
{
    m_networkChoice->chooseChecked();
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
    // textCursor() returns a copy, so moving it does nothing in the editor until setTextCursor()
    // hands it back.
    QTextCursor cursor = m_editor->textCursor();
    // The name alone decides, not the menu it came from, since the reference window calls this
    // too. A negative code means the name is no action, as with a sensor.
    if (NameTables::actionCode(name) < 0 || NameTables::actionTakesNoMapping(name)) {
        m_editor->insertExact(cursor, name);
        return;
    }
    m_editor->insertExact(cursor, name + QStringLiteral("[]"));
    // After the insertion the cursor stands behind the closing bracket: with "Vol[]" it goes from
    // after the fifth character to after the fourth.
    cursor.movePosition(QTextCursor::Left);
    m_editor->setTextCursor(cursor);
}

void MainWindow::about()
{
    // QUIMBELO_VERSION is joined to its neighbours by the compiler, so it must remain a string
    // literal.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Acerca de Quimbelo Configurador"),
                    QStringLiteral("Quimbelo Configurador\n\n"
                                   "Escriba las reglas de envío y de recepción de sus dispositivos, "
                                   "verifíquelas y súbalas por la red local.\n\n"
                                   "Versión " QUIMBELO_VERSION "\n"
                                   "Programa libre bajo la licencia GPL, versión 3 o posterior. "
                                   "Hecho con Qt y liblo."));
    // Fitted inside 96 by 96 with its proportions kept, so a picture that is not square comes out
    // shorter on one side.
    box.setIconPixmap(
        QPixmap(QStringLiteral(":/img/icon.jpg")).scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    box.exec();
}
