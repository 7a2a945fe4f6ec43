// SPDX-License-Identifier: GPL-3.0-or-later
// What a receive rule compiles to: sensor, sender, action and mapping, as numbers.
#pragma once

#include <array>

// What a receive rule compiles to. On the wire: the sensor's index, the sender's ID, the
// action's code and the two mapping values (noValue when not given).
class ReceiveRecord
{
public:
    static constexpr int noValue = 255;
    using Values = std::array<int, 5>;

    ReceiveRecord() = default;
    ReceiveRecord(int sensor, int sender, int action, int firstMapping = noValue, int lastMapping = noValue)
        : m_values{{sensor, sender, action, firstMapping, lastMapping}}
    {}
    static ReceiveRecord fromValues(const Values &values)
    {
        ReceiveRecord record;
        record.m_values = values;
        return record;
    }

    int sensor() const { return m_values[0]; }
    int sender() const { return m_values[1]; }
    int action() const { return m_values[2]; }
    // [a,b] gives both; [b] only the last.
    int firstMapping() const { return m_values[3]; }
    int lastMapping() const { return m_values[4]; }

    const Values &values() const { return m_values; }
    bool operator==(const ReceiveRecord &other) const { return m_values == other.m_values; }

private:
    Values m_values{};
};
