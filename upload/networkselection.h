// SPDX-License-Identifier: GPL-3.0-or-later
// Which local IPv4 network the devices are reached on, and how the choice reads on screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Every network is treated as a /24: a device's address is the prefix followed by its ID.
class NetworkSelection
{
public:
    // One entry per interface in the order the system lists them, each holding that
    // interface's IPv4 addresses as dotted quads, in order.
    using Interfaces = QVector<QStringList>;

    // The first IPv4 address of each interface, skipping exactly "127.0.0.1".
    static QStringList discover(const Interfaces &interfaces);
    // The host's interfaces as the system reports them.
    static Interfaces systemInterfaces();

    // "192.168.1.23" -> "192.168.1."
    static QString prefix(const QString &address);
    // "RED 192.168.1.0   IP 192.168.1.23    "
    static QString statusText(const QString &address);
    // "192.168.1.23 (192.168.1.0)"
    static QString entryText(const QString &address);

    // What the window shows when discovery finds no address.
    static QString noNetworkStatus() { return QStringLiteral("Sin red local"); }
    static QString noAddressEntry() { return QStringLiteral("(sin direcciones)"); }

    // True for a prefix such as "192.168.1.": three octets and the final dot.
    static bool isValidPrefix(const QString &prefix);
};
