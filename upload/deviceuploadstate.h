// SPDX-License-Identifier: GPL-3.0-or-later
// Where one device stands in an upload, as it changes: what the map and the list of devices
// left unprogrammed show.
#pragma once

#include "upload/devicestate.h"

#include <QMetaType>
#include <QString>

struct DeviceUploadState
{
    DeviceState kind = DeviceState::Waiting;
    QString address;
    int sent = 0;
    int total = 0;
    QString reason;          // why it failed or was not reached
    bool incomplete = false; // it received /initprog but not /endprog
    bool committed = false;  // it received /commit

    // Finished without being programmed: failed, invalid or not reached.
    bool unprogrammed() const
    {
        return kind == DeviceState::Failed || kind == DeviceState::InvalidAddress || kind == DeviceState::NotReached;
    }
    // Another upload of the same text may program it; an invalid address stays invalid.
    bool retryable() const { return kind == DeviceState::Failed || kind == DeviceState::NotReached; }

    bool operator==(const DeviceUploadState &other) const
    {
        return kind == other.kind && address == other.address && sent == other.sent && total == other.total
            && reason == other.reason && incomplete == other.incomplete && committed == other.committed;
    }
    bool operator!=(const DeviceUploadState &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(DeviceUploadState)
