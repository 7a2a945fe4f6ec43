// SPDX-License-Identifier: GPL-3.0-or-later
// Which local IPv4 network the devices are reached on, and how the choice reads on screen.
#include "upload/networkselection.h"

#include "base/quotedvalue.h"

#include <QVector>
#include <QtAlgorithms>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <map>

namespace {

QString addressPart(const QString &entry)
{
    return entry.section(QLatin1Char('/'), 0, 0);
}

} // namespace

QStringList NetworkSelection::discover(const Interfaces &interfaces)
{
    QStringList ips;
    for (const QStringList &addresses : interfaces) {
        if (addresses.isEmpty())
            continue;
        // Only the exact loopback address is skipped; 127.0.1.1 and the like stay. An
        // address on a network that holds no devices is never offered.
        const QString first = addressPart(addresses.first());
        if (first != QLatin1String("127.0.0.1") && prefixProblem(prefix(first)).isEmpty())
            ips.append(first);
    }
    return ips;
}

int NetworkSelection::prefixLength(const Interfaces &interfaces, const QString &address)
{
    for (const QStringList &addresses : interfaces) {
        for (const QString &entry : addresses) {
            if (addressPart(entry) != address)
                continue;
            bool isNumber = false;
            const int length = entry.section(QLatin1Char('/'), 1, 1).toInt(&isNumber);
            return isNumber ? length : 24;
        }
    }
    return 24;
}

NetworkSelection::Interfaces NetworkSelection::systemInterfaces()
{
    // Read from the system itself rather than through the toolkit's network library, which
    // the window would otherwise load at start for this alone. One list per interface, in
    // the order of the interfaces' indexes, its addresses in the system's order.
    ifaddrs *all = nullptr;
    if (::getifaddrs(&all) != 0)
        return {};
    std::map<unsigned, QStringList> byIndex;
    for (const ifaddrs *entry = all; entry; entry = entry->ifa_next) {
        const unsigned index = ::if_nametoindex(entry->ifa_name);
        QStringList &addresses = byIndex[index];
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const in_addr ip = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr)->sin_addr;
        const quint32 mask = entry->ifa_netmask
                               ? ntohl(reinterpret_cast<const sockaddr_in *>(entry->ifa_netmask)->sin_addr.s_addr)
                               : 0;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &ip, text, sizeof text);
        addresses.append(QString::fromLatin1(text) + QLatin1Char('/') + QString::number(qPopulationCount(mask)));
    }
    ::freeifaddrs(all);
    Interfaces interfaces;
    for (const auto &[index, addresses] : byIndex)
        interfaces.append(addresses);
    return interfaces;
}

QString NetworkSelection::prefix(const QString &address)
{
    return address.left(address.lastIndexOf(QLatin1Char('.')) + 1);
}

QString NetworkSelection::statusText(const QString &address, int prefixLength)
{
    QString text = QStringLiteral("RED ") + prefix(address) + QStringLiteral("0 ") + QStringLiteral("  IP ") + address;
    if (prefixLength != 24)
        text += QString::fromUtf8(" (máscara /%1: se usa %2N)").arg(prefixLength).arg(prefix(address));
    return text + QStringLiteral("    ");
}

QString NetworkSelection::maskWarning(const QString &address, int prefixLength)
{
    if (prefixLength == 24)
        return QString();
    return QString::fromUtf8("la red de %1 tiene máscara /%2: se usa %3N")
        .arg(address)
        .arg(prefixLength)
        .arg(prefix(address));
}

QString NetworkSelection::entryText(const QString &address)
{
    return address + QStringLiteral(" (") + prefix(address) + QStringLiteral("0)");
}

QString NetworkSelection::virtualEntryText(const QString &address)
{
    return address + QStringLiteral(" (dispositivos virtuales)");
}

QString NetworkSelection::virtualStatusText(const QString &address)
{
    return QStringLiteral("RED ") + prefix(address) + QStringLiteral("0   IP ") + virtualEntryText(address)
         + QStringLiteral("    ");
}

QStringList NetworkSelection::allAddresses(const Interfaces &interfaces)
{
    QStringList all;
    for (const QStringList &addresses : interfaces) {
        for (const QString &entry : addresses)
            all.append(addressPart(entry));
    }
    return all;
}

namespace {

// Reads `count` canonical decimal octets separated by dots; the text must end right after
// them. Returns false on anything else.
bool readOctets(QStringView text, int count, int *octets)
{
    const auto parts = text.split(QLatin1Char('.'));
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        const QStringView part = parts.at(i);
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.at(0) == QLatin1Char('0')))
            return false;
        int value = 0;
        for (QChar c : part) {
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        if (value > 255)
            return false;
        octets[i] = value;
    }
    return true;
}

// Why a network whose first octet is `first` holds no devices, or an empty string.
QString networkProblem(int first, const QString &prefix)
{
    if (first >= 224 && first <= 239)
        return QString::fromUtf8("prefijo de red no válido: %1 es una red de multidifusión, no de dispositivos")
            .arg(prefix);
    if (first >= 240 && first <= 254)
        return QString::fromUtf8("prefijo de red no válido: %1 es una red reservada (clase E), no de dispositivos")
            .arg(prefix);
    if (first == 0 || first == 255)
        return QString::fromUtf8("prefijo de red no válido: %1 no es una red de dispositivos").arg(prefix);
    return QString();
}

} // namespace

QString NetworkSelection::prefixProblem(const QString &prefix)
{
    int octets[3] = {};
    if (!prefix.endsWith(QLatin1Char('.')) || !readOctets(QStringView(prefix).chopped(1), 3, octets))
        return QString::fromUtf8("prefijo de red no válido: «%1»; se esperan tres números de 0 a 255 sin "
                                 "ceros a la izquierda, separados y terminados por un punto (por ejemplo "
                                 "192.168.1.)")
            .arg(QuotedValue::cut(prefix));
    return networkProblem(octets[0], prefix);
}

QString NetworkSelection::localAddressProblem(const QString &address, const QStringList &localAddresses)
{
    int octets[4] = {};
    if (!readOctets(address, 4, octets))
        return QString::fromUtf8("dirección IPv4 no válida: «%1»; se esperan cuatro números de 0 a 255 sin "
                                 "ceros a la izquierda, separados por puntos (por ejemplo 192.168.1.23)")
            .arg(QuotedValue::cut(address));
    if (!localAddresses.contains(address))
        return QString::fromUtf8("%1 no es una dirección de este equipo (direcciones locales: %2)")
            .arg(address,
                 localAddresses.isEmpty() ? QStringLiteral("ninguna") : localAddresses.join(QStringLiteral(", ")));
    return networkProblem(octets[0], prefix(address));
}
