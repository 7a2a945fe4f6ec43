// SPDX-License-Identifier: GPL-3.0-or-later
// Where one device stands in an upload, as it changes: what the map and the list of devices
// left unprogrammed show.
#pragma once

#include <QMetaType>
#include <QString>

struct DeviceUploadState
{
    enum class Kind {
        Waiting,        // its turn has not come yet
        Programming,    // sent of total messages are out
        Programmed,     // every message handed to the network
        Failed,         // the system refused a datagram, or the upload was interrupted
        InvalidAddress, // the ID is no host address on the network; nothing was sent
        NotReached,     // the upload was cancelled before this device's turn
    };

    Kind kind = Kind::Waiting;
    QString address;
    int sent = 0;
    int total = 0;
    QString reason;          // why it failed or was not reached
    bool incomplete = false; // it received /initprog but not /endprog

    // Finished without being programmed: failed, invalid or not reached.
    bool unprogrammed() const
    {
        return kind == Kind::Failed || kind == Kind::InvalidAddress || kind == Kind::NotReached;
    }
    // Another upload of the same text may program it; an invalid address stays invalid.
    bool retryable() const { return kind == Kind::Failed || kind == Kind::NotReached; }

    bool operator==(const DeviceUploadState &other) const
    {
        return kind == other.kind && address == other.address && sent == other.sent && total == other.total
            && reason == other.reason && incomplete == other.incomplete;
    }
    bool operator!=(const DeviceUploadState &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(DeviceUploadState)
