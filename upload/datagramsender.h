// SPDX-License-Identifier: GPL-3.0-or-later
// Where the upload hands its messages: the network in the program, a recorder for dry runs
// and tests.
#pragma once

#include "upload/oscmessage.h"

#include <QString>

#include <functional>
#include <memory>

// One sender serves one device for one upload: open, send its messages, close.
class DatagramSender
{
public:
    virtual ~DatagramSender() = default;
    // False, with the reason in error, when the device cannot be addressed. address is a
    // dotted IPv4 address ("192.168.1.7") that Ipv4Address::parse accepts.
    virtual bool open(const QString &address, quint16 port, QString *error) = 0;
    // Returns as soon as the datagram is handed to the system, without blocking; nothing is
    // read back. On failure error holds the system's reason, in Spanish.
    virtual bool send(const OscMessage &message, QString *error) = 0;
    virtual void close() = 0;
};

// Makes the sender of each device of an upload.
using SenderFactory = std::function<std::unique_ptr<DatagramSender>()>;
