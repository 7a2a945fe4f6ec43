// SPDX-License-Identifier: GPL-3.0-or-later
// Where one device stands in an upload: the one state that the console's summary, qcfc's JSON,
// the map's badges, the list of devices left unprogrammed and the state files are made from.
#pragma once

enum class DeviceState {
    Waiting,        // its turn has not come yet
    Programming,    // some of its messages are out
    Programmed,     // every message handed to the network
    Failed,         // the system refused a datagram, or the upload was interrupted
    InvalidAddress, // the ID is no host address on the network; nothing was sent
    NotReached,     // the upload was cancelled before this device's turn
};
