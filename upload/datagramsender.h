// SPDX-License-Identifier: GPL-3.0-or-later
// Where the upload hands its messages: the network in the program, a recorder in tests.
#pragma once

#include "oscmessage.h"

#include <QHostAddress>
#include <QString>

// One device at a time: open, send its messages, close.
class DatagramSender
{
public:
    virtual ~DatagramSender() = default;
    // False, with the system's reason in error, when the device cannot be addressed.
    virtual bool open(const QHostAddress &address, quint16 port, QString *error) = 0;
    // Returns as soon as the datagram is handed to the system; nothing is read back.
    virtual bool send(const OscMessage &message, QString *error) = 0;
    virtual void close() = 0;
};
