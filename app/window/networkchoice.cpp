// SPDX-License-Identifier: GPL-3.0-or-later
// The local network the devices are reached on, as the user picks it in "Dirección IP (Red)".
#include "app/window/networkchoice.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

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
        m_entries.at(int(m_addresses.indexOf(m_local)))->setChecked(true);
    }
    m_menu->addSeparator();
    m_refresh = m_menu->addAction(QStringLiteral("Actualizar direcciones"), this, &NetworkChoice::refreshRequested);
    setLocked(m_locked);
}

void NetworkChoice::chooseChecked()
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->isChecked()) {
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
    return NetworkSelection::prefixLength(m_interfaces, m_local);
}

QString NetworkChoice::statusText() const
{
    if (m_addresses.isEmpty())
        return NetworkSelection::noNetworkStatus();
    return NetworkSelection::statusText(m_local, prefixLength());
}

QString NetworkChoice::maskWarning() const
{
    if (m_prefix.isEmpty())
        return QString();
    return NetworkSelection::maskWarning(m_local, prefixLength());
}
