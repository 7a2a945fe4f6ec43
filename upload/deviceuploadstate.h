// SPDX-License-Identifier: GPL-3.0-or-later
// Where one device stands in an upload, as it changes: what the map and the list of devices
// left unprogrammed show.
#pragma once

#include "upload/devicestate.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

struct DeviceUploadState
{
    DeviceState kind = DeviceState::Waiting;
    QString address;
    int sent = 0;
    int total = 0;
    QString reason;          // why it failed or was not reached
    bool incomplete = false; // it received /initprog but not /endprog
    bool committed = false;  // it received /commit
    // What the device itself holds, in its virtual device's words ("programado", "incompleto",
    // "con errores", "esperando"): only a virtual device on this computer can tell. Empty for
    // a real device, of which nothing comes back: once its messages are out it is "enviado".
    QString received;
    // Where what a virtual device holds differs from the text uploaded, one sentence each
    // ("registro 1 distinto: ..."); empty when it holds exactly its records, and for a real
    // device.
    QStringList differences;

    // Finished without being programmed: failed, invalid or not reached.
    bool unprogrammed() const
    {
        return kind == DeviceState::Failed || kind == DeviceState::InvalidAddress || kind == DeviceState::NotReached;
    }
    // Another upload of the same text may program it; an invalid address stays invalid.
    bool retryable() const { return kind == DeviceState::Failed || kind == DeviceState::NotReached; }
    // Its virtual device received every message, in order and at the pace, and holds exactly
    // the text's records.
    bool programmed() const
    {
        return kind == DeviceState::Programmed && received == QLatin1String("programado") && differences.isEmpty();
    }
    bool differs() const { return !differences.isEmpty(); }
    // What a device whose every message left is called, wherever it is shown: "difiere" for a
    // virtual device that holds another program than the text's.
    QString doneWord() const
    {
        if (received.isEmpty())
            return QStringLiteral("enviado");
        return differs() ? QStringLiteral("difiere") : received;
    }

    bool operator==(const DeviceUploadState &other) const
    {
        return kind == other.kind && address == other.address && sent == other.sent && total == other.total
            && reason == other.reason && incomplete == other.incomplete && committed == other.committed
            && received == other.received && differences == other.differences;
    }
    bool operator!=(const DeviceUploadState &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(DeviceUploadState)
