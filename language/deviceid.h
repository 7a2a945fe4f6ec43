// SPDX-License-Identifier: GPL-3.0-or-later
// The ranges a device ID must lie in, for each thing an ID names.
#pragma once

class DeviceId
{
public:
    // A sender is any ID of one to three digits; a receiver or a destination is a device that
    // takes records or values, and its ID is 2 to 254.
    static constexpr int firstTarget = 2;
    static constexpr int lastTarget = 254;
    static constexpr bool isTarget(int id) { return id >= firstTarget && id <= lastTarget; }

    // A device's ID is the last octet of its address on a /24 network: 0 is the network and
    // 255 its broadcast, so only 1 to 254 name a host.
    static constexpr int firstHost = 1;
    static constexpr int lastHost = 254;
    static constexpr bool isHost(int id) { return id >= firstHost && id <= lastHost; }
};
