// SPDX-License-Identifier: GPL-3.0-or-later
// What "qcfc devices" says: each message as it comes, each device's program as rule lines,
// the differences from the expected text, and all of it as one JSON object.
#pragma once

#include "rehearsal/programdifference.h"
#include "rehearsal/virtualdevicestate.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

class DevicesReport
{
public:
    // Why listening ended, for the JSON's "ended".
    enum class Ending { Finished, Interrupted, TimedOut };

    // "5: /send 0 129 7 7 9 12 0 0 (+250,0 ms)", then each problem on a line of its own,
    // "5:   demasiado rápido: 120,0 ms desde el mensaje anterior".
    static QString message(const ReceivedMessage &message);
    // For every device, "# 5: programado; 4 mensajes; intervalo mínimo 250,0 ms" and then
    // the rules it holds, one a line (with the two names of a code from 13 on), so that what
    // every device holds reads as a rule text; a blank line after each device.
    static QString programs(const std::map<int, VirtualDeviceState> &states);
    // A line per difference, then "Todos los dispositivos tienen exactamente sus registros."
    // or how many devices differ.
    static QString differences(const std::vector<ProgramDifference> &differences);
    // {"network": "127.0.0.", "ended": "finished", "devices": [...], and with an expected text
    // "matches" and "differences"}.
    static QByteArray json(const QString &network, Ending ending, const std::map<int, VirtualDeviceState> &states,
                           const std::vector<ProgramDifference> *differences);
    // "5, 7, 9" or "2-254": IDs in ascending order, runs of three or more as ranges.
    static QString idList(const std::vector<int> &ids);
};
