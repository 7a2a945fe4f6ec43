// SPDX-License-Identifier: GPL-3.0-or-later
// Which local IPv4 network the devices are reached on, and how the choice reads on screen.
#include "networkselection.h"

#include <QHostAddress>
#include <QNetworkInterface>

QStringList NetworkSelection::discover(const Interfaces &interfaces)
{
    QStringList ips;
    for (const QStringList &addresses : interfaces) {
        if (addresses.isEmpty())
            continue;
        // Only the exact loopback address is skipped; 127.0.1.1 and the like stay.
        if (addresses.first() != QLatin1String("127.0.0.1"))
            ips.append(addresses.first());
    }
    return ips;
}

NetworkSelection::Interfaces NetworkSelection::systemInterfaces()
{
    Interfaces interfaces;
    const QList<QNetworkInterface> all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : all) {
        QStringList addresses;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses.append(entry.ip().toString());
        }
        interfaces.append(addresses);
    }
    return interfaces;
}

QString NetworkSelection::prefix(const QString &address)
{
    return address.left(address.lastIndexOf(QLatin1Char('.')) + 1);
}

QString NetworkSelection::statusText(const QString &address)
{
    return QStringLiteral("RED ") + prefix(address) + QStringLiteral("0 ") + QStringLiteral("  IP ")
        + address + QStringLiteral("    ");
}

QString NetworkSelection::entryText(const QString &address)
{
    return address + QStringLiteral(" (") + prefix(address) + QStringLiteral("0)");
}

bool NetworkSelection::isValidPrefix(const QString &prefix)
{
    if (!prefix.endsWith(QLatin1Char('.')) || prefix.count(QLatin1Char('.')) != 3)
        return false;
    QHostAddress host;
    return host.setAddress(prefix + QLatin1Char('1')) && host.protocol() == QAbstractSocket::IPv4Protocol;
}
