// SPDX-License-Identifier: GPL-3.0-or-later
// What the virtual devices hold against what a text compiles to, device by device, record by
// record.
#pragma once

#include "rehearsal/programdifference.h"
#include "rehearsal/virtualdevicestate.h"
#include "language/verificationresult.h"

#include <map>
#include <set>
#include <vector>

class ProgramComparison
{
public:
    // devices: those the text programs (its key list, or the part of it an upload chose).
    // Differences come in ascending device, and within a device: unfinished, its /send
    // records, its /receive records, order, pace.
    static std::vector<ProgramDifference> compare(const VerificationResult &expected, const std::vector<int> &devices,
                                                  const std::map<int, VirtualDeviceState> &states);
    static std::set<int> differingDevices(const std::vector<ProgramDifference> &differences);
};
