// SPDX-License-Identifier: GPL-3.0-or-later
// The local network the devices are reached on, as the user picks it in "Dirección IP (Red)".
#include "app/window/networkchoice.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// Keeps the addresses found, the one chosen among them or the virtual devices' one, and the menu
// that shows them. State is changed first, fillMenu() then rebuilds the menu from it, and
// changed() goes out last. A click only emits entryTriggered(); the choice is taken when
// chooseChecked() is called and reads the check marks back. In a filled menu m_entries and
// m_addresses match index for index.
NetworkChoice::NetworkChoice(const NetworkSelection::Interfaces &interfaces, QObject *parent) : QObject(parent)
{
    discover(interfaces);
}

void NetworkChoice::discover(const NetworkSelection::Interfaces &interfaces)
{
    m_interfaces = interfaces;
    m_addresses = NetworkSelection::discover(m_interfaces);
    if (m_addresses.isEmpty()) {
        m_local.clear();
        m_prefix.clear();
        return;
    }
    if (!m_addresses.contains(m_local))
        m_local = m_addresses.first();
    m_prefix = NetworkSelection::prefix(m_local);
}

void NetworkChoice::rediscover(const NetworkSelection::Interfaces &interfaces)
{
    discover(interfaces);
    fillMenu();
    emit changed();
}

void NetworkChoice::setMenu(QMenu *menu)
{
    m_menu = menu;
    fillMenu();
}

void NetworkChoice::fillMenu()
{
    if (!m_menu)
        return;
    m_menu->clear();
    // Clearing the menu deletes the actions it owns, so the pointers kept to them must go as well.
    m_entries.clear();
    delete m_group;
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    if (m_addresses.isEmpty()) {
        m_menu->addAction(NetworkSelection::noAddressEntry())->setEnabled(false);
    } else {
        for (const QString &address : qAsConst(m_addresses)) {
            QAction *entry = m_menu->addAction(NetworkSelection::entryText(address));
            entry->setCheckable(true);
            m_group->addAction(entry);
            connect(entry, &QAction::triggered, this, &NetworkChoice::entryTriggered);
            m_entries.append(entry);
        }
    }
    addVirtualEntry();
    checkChosen();
    m_menu->addSeparator();
    m_refresh = m_menu->addAction(QStringLiteral("Actualizar direcciones"), this, &NetworkChoice::refreshRequested);
    // The new group and refresh entry start enabled; a lock set earlier has to be applied to them
    // again.
    setLocked(m_locked);
}

void NetworkChoice::addVirtualEntry()
{
    m_virtualEntry = nullptr;
    if (m_virtual.isEmpty())
        return;
    m_virtualEntry = m_menu->addAction(NetworkSelection::virtualEntryText(m_virtual));
    m_virtualEntry->setObjectName(QStringLiteral("redVirtual"));
    m_virtualEntry->setCheckable(true);
    m_group->addAction(m_virtualEntry);
    connect(m_virtualEntry, &QAction::triggered, this, &NetworkChoice::entryTriggered);
}

void NetworkChoice::checkChosen()
{
    if (m_virtualChosen && m_virtualEntry)
        m_virtualEntry->setChecked(true);
    else if (!m_entries.isEmpty())
        m_entries.at(int(m_addresses.indexOf(m_local)))->setChecked(true);
}

void NetworkChoice::addVirtual(const QString &address)
{
    m_virtual = address;
    m_virtualPrefix = NetworkSelection::prefix(address);
    // Set before fillMenu(), which checks the entry by it. m_local is left alone, so that
    // removeVirtual() can fall back to it.
    m_virtualChosen = true;
    fillMenu();
    emit changed();
}

void NetworkChoice::removeVirtual()
{
    if (m_virtual.isEmpty())
        return;
    // Read before the state is cleared: the network in use changes only if the virtual one was
    // chosen.
    const bool wasChosen = m_virtualChosen;
    m_virtual.clear();
    m_virtualPrefix.clear();
    m_virtualChosen = false;
    fillMenu();
    if (wasChosen)
        emit changed();
}

void NetworkChoice::chooseChecked()
{
    if (m_virtualEntry && m_virtualEntry->isChecked()) {
        // Choosing the virtual entry again emits nothing, whereas an address entry emits changed()
        // even if it was already the choice.
        if (!m_virtualChosen) {
            m_virtualChosen = true;
            emit changed();
        }
        return;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->isChecked()) {
            m_virtualChosen = false;
            m_local = m_addresses.at(i);
            m_prefix = NetworkSelection::prefix(m_local);
            emit changed();
            return;
        }
    }
}

void NetworkChoice::setLocked(bool locked)
{
    m_locked = locked;
    if (m_group)
        m_group->setEnabled(!locked);
    if (m_refresh)
        m_refresh->setEnabled(!locked);
}

int NetworkChoice::prefixLength() const
{
    // Looks at m_local even while the virtual network is chosen, so both callers deal with that
    // case first.
    return NetworkSelection::prefixLength(m_interfaces, m_local);
}

QString NetworkChoice::statusText() const
{
    if (m_virtualChosen)
        return NetworkSelection::virtualStatusText(m_virtual);
    if (m_addresses.isEmpty())
        return NetworkSelection::noNetworkStatus();
    return NetworkSelection::statusText(m_local, prefixLength());
}

QString NetworkChoice::maskWarning() const
{
    if (m_virtualChosen || m_prefix.isEmpty())
        return QString();
    return NetworkSelection::maskWarning(m_local, prefixLength());
}
