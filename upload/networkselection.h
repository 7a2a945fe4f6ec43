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
    // interface's IPv4 addresses in order, as dotted quads with their prefix length
    // ("10.0.0.5/16"); an address without one is on a /24.
    using Interfaces = QVector<QStringList>;

    // The first IPv4 address of each interface, skipping exactly "127.0.0.1" and addresses on
    // networks that hold no devices (see prefixProblem()).
    static QStringList discover(const Interfaces &interfaces);
    // The prefix length of an address of interfaces; 24 when not known.
    static int prefixLength(const Interfaces &interfaces, const QString &address);
    // The host's interfaces as the system reports them.
    static Interfaces systemInterfaces();

    // "192.168.1.23" -> "192.168.1."
    static QString prefix(const QString &address);
    // "RED 192.168.1.0   IP 192.168.1.23    ", and after the address the netmask note of a
    // network that is not a /24: "IP 10.0.0.5 (máscara /16: se usa 10.0.0.N)    ".
    static QString statusText(const QString &address, int prefixLength = 24);
    // For a network that is not a /24: "la red de 10.0.0.5 tiene máscara /16: se usa
    // 10.0.0.N"; empty for a /24.
    static QString maskWarning(const QString &address, int prefixLength);
    // "192.168.1.23 (192.168.1.0)"
    static QString entryText(const QString &address);
    // While virtual devices listen on the loopback network of address: "127.0.0.1
    // (dispositivos virtuales)" in the choice, and in the status bar "RED 127.0.0.0   IP
    // 127.0.0.1 (dispositivos virtuales)    ".
    static QString virtualEntryText(const QString &address);
    static QString virtualStatusText(const QString &address);

    // What the window shows when discovery finds no address.
    static QString noNetworkStatus() { return QStringLiteral("Sin red local    "); }
    static QString noAddressEntry() { return QStringLiteral("(sin direcciones)"); }

    // Every IPv4 address of every interface, loopback included.
    static QStringList allAddresses(const Interfaces &interfaces);

    // Addresses and prefixes typed by the user are canonical dotted decimal only: octets
    // 0-255 in decimal without leading zeros, signs or blanks ("010" would be octal to the
    // C library and "0x0a" hex). These return what is wrong, in Spanish, or an empty string.
    // A prefix is three octets and the final dot; multicast (224-239), reserved (240-254),
    // 0.x and 255.x networks hold no devices. A value that is no prefix at all is quoted cut
    // to a readable length.
    static QString prefixProblem(const QString &prefix);
    // An address for --ip must be one of localAddresses, on a network that holds devices.
    static QString localAddressProblem(const QString &address, const QStringList &localAddresses);
};
