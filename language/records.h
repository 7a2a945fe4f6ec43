// SPDX-License-Identifier: GPL-3.0-or-later
// The integer records that rules compile to, and the tables that hold them per device.
#pragma once

#include <array>
#include <map>
#include <vector>

// Sensor mask high byte, low byte, then three destination pairs (first ID, last ID; 0 = none).
using SendRecord = std::array<int, 8>;
// Sensor index, sender ID, action code, map1, map2 (255 = no value).
using ReceiveRecord = std::array<int, 5>;

// Keyed by device ID, so iteration is always in ascending ID; records keep rule order.
using SendTable = std::map<int, std::vector<SendRecord>>;
using ReceiveTable = std::map<int, std::vector<ReceiveRecord>>;
