// SPDX-License-Identifier: GPL-3.0-or-later
// A device's IPv4 address as the upload sends to it, read from its dotted text.
#include "upload/ipv4address.h"

#include <arpa/inet.h>

bool Ipv4Address::parse(const QString &text, quint32 *address)
{
    in_addr parsed = {};
    if (::inet_pton(AF_INET, text.toLatin1().constData(), &parsed) != 1 || text.contains(QChar(0)))
        return false;
    if (address)
        *address = ntohl(parsed.s_addr);
    return true;
}
