// SPDX-License-Identifier: GPL-3.0-or-later
// What an upload did to one device: the console's summary and qcfc's JSON are made from it.
#pragma once

#include <QString>

struct DeviceReport
{
    enum class Outcome {
        Pending,        // not done yet
        Ok,             // every message handed to the network
        Failed,         // the system refused a datagram, or the upload was interrupted
        InvalidAddress, // the ID is no host address on the network; nothing was sent
        NotReached,     // the upload was cancelled before this device's turn
    };

    int id = 0;
    QString address;
    int messagesSent = 0;
    Outcome outcome = Outcome::Pending;
    QString reason;          // why it failed or was not reached
    bool incomplete = false; // it received /initprog but not /endprog
};
