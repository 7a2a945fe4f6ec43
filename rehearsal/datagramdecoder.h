// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a datagram as a device would: liblo's OSC decoder, then what a device expects of
// each of its five messages taken alone.
#pragma once

#include "rehearsal/receivedmessage.h"

class DatagramDecoder
{
public:
    // No device message comes near this; anything longer is refused before it is decoded, so a
    // flood of large datagrams costs no more than reading them.
    static constexpr int longest = 1024;

    // Fills kind, name, arguments, types, size, wellFormed and the message's own problems: a
    // known name, its count of arguments, every argument an int32, the values in the ranges
    // of its record, 0 for /initprog, /commit and /endprog. Leaves device and times alone.
    static ReceivedMessage decode(const QByteArray &datagram);

    // The problems of a record's values, empty when each lies in its range.
    static QStringList sendProblems(const QVector<int> &values);
    static QStringList receiveProblems(const QVector<int> &values);
};
