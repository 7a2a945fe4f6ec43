// SPDX-License-Identifier: GPL-3.0-or-later
// A device's address on the chosen network, and how an ID that names no host is told.
#pragma once

#include "language/deviceid.h"

#include <QString>

// Every network is treated as a /24: a device's address is the network prefix followed by its
// ID, and only the IDs DeviceId::isHost accepts name a host of it.
class DeviceAddress
{
public:
    // "192.168.1." and 7 give "192.168.1.7".
    static QString of(const QString &network, int id) { return network + QString::number(id); }
    static bool isValid(int id) { return DeviceId::isHost(id); }

    // What is said of an ID that names no host.
    static QString invalid() { return QString::fromUtf8("dirección no válida"); }
    // A device's address or name as shown beside it, with " (dirección no válida)" after it
    // when its ID names no host.
    static QString marked(const QString &shown, int id)
    {
        return isValid(id) ? shown : shown + QStringLiteral(" (") + invalid() + QLatin1Char(')');
    }
};
