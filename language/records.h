// SPDX-License-Identifier: GPL-3.0-or-later
// The integer records that rules compile to, and the tables that hold them per device.
#pragma once

#include "language/receiverecord.h"
#include "language/sendrecord.h"

#include <map>
#include <vector>

// Keyed by device ID, so iteration is always in ascending ID; records keep rule order.
using SendTable = std::map<int, std::vector<SendRecord>>;
using ReceiveTable = std::map<int, std::vector<ReceiveRecord>>;
