// SPDX-License-Identifier: GPL-3.0-or-later
// The local network the devices are reached on, as the user picks it in "Dirección IP (Red)".
#pragma once

#include "upload/networkselection.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QAction;
class QActionGroup;
class QMenu;

// One checkable entry per address found, in one exclusive group, then "Actualizar
// direcciones". The chosen address stays chosen while the interfaces still hold it.
//
// While virtual devices listen, one more entry of the group, after the addresses, stands for
// their loopback network ("127.0.0.1 (dispositivos virtuales)"): it is chosen as they start,
// and when they stop it goes and the address chosen before is chosen again. The addresses
// found (addresses(), entries()) never include it.
class NetworkChoice : public QObject
{
    Q_OBJECT

public:
    explicit NetworkChoice(const NetworkSelection::Interfaces &interfaces, QObject *parent = nullptr);

    // The submenu this choice fills, and fills again whenever the addresses are read anew.
    void setMenu(QMenu *menu);
    // Reads the addresses of interfaces, keeping the chosen one while it is there.
    void rediscover(const NetworkSelection::Interfaces &interfaces);
    // Takes the address whose entry is checked: what the window does on entryTriggered().
    void chooseChecked();
    // An upload keeps the network it started with: the choice waits until it ends.
    void setLocked(bool locked);
    // Virtual devices listen on the network of address ("127.0.0.1"): its entry is added and
    // chosen. Then none: the entry goes, and the address chosen before it comes back.
    void addVirtual(const QString &address);
    void removeVirtual();
    // Whether the virtual devices' network is the one chosen.
    bool virtualChosen() const { return m_virtualChosen; }
    QAction *virtualEntry() const { return m_virtualEntry; }

    const QStringList &addresses() const { return m_addresses; }
    // The chosen address, the virtual devices' one while it is chosen.
    const QString &localAddress() const { return m_virtualChosen ? m_virtual : m_local; }
    // "192.168.1.": what a device's ID follows; empty without a network.
    const QString &prefix() const { return m_virtualChosen ? m_virtualPrefix : m_prefix; }
    const QList<QAction *> &entries() const { return m_entries; }
    // "RED 192.168.1.0   IP 192.168.1.23    ", or the text of no network.
    QString statusText() const;
    // The note an upload starts with when the network is not a /24; empty otherwise.
    QString maskWarning() const;

signals:
    // Another address chosen, or the addresses read again.
    void changed();
    // An address's entry was chosen (and is checked now).
    void entryTriggered();
    // "Actualizar direcciones" was chosen.
    void refreshRequested();

private:
    void discover(const NetworkSelection::Interfaces &interfaces);
    void fillMenu();
    void addVirtualEntry();
    void checkChosen();
    int prefixLength() const;

    NetworkSelection::Interfaces m_interfaces;
    QStringList m_addresses;
    QString m_local;
    QString m_prefix;
    QMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
    QAction *m_refresh = nullptr;
    QList<QAction *> m_entries;
    bool m_locked = false;
    // The virtual devices' address and prefix, empty while none listen, and their entry.
    QString m_virtual;
    QString m_virtualPrefix;
    QAction *m_virtualEntry = nullptr;
    bool m_virtualChosen = false;
};
