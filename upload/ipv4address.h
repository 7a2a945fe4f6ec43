// SPDX-License-Identifier: GPL-3.0-or-later
// A device's IPv4 address as the upload sends to it, read from its dotted text.
#pragma once

#include <QString>

class Ipv4Address
{
public:
    // True when text is four decimal numbers from 0 to 255 joined by dots, with the address
    // in host order in address when it is given.
    static bool parse(const QString &text, quint32 *address = nullptr);
};
