// SPDX-License-Identifier: GPL-3.0-or-later
// What a send rule compiles to: the sensors it sends and its destinations, as numbers.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

// What a send rule compiles to. On the wire: the sensor mask's high byte, its low byte, then
// three destination pairs (first ID, last ID; 0 = none).
class SendRecord
{
public:
    // One destination of a send rule as written: a device (first == last) or a range, which
    // covers the IDs between its ends in either order. An unused slot has first 0.
    struct Destination
    {
        int first = 0;
        int last = 0;

        bool isUsed() const { return first != 0; }
        bool isRange() const { return first != last; }
        int low() const { return first < last ? first : last; }
        int high() const { return first < last ? last : first; }
        bool operator==(const Destination &other) const { return first == other.first && last == other.last; }
    };

    static constexpr int destinationSlots = 3;
    using Values = std::array<int, 2 + 2 * destinationSlots>;

    SendRecord() = default;
    explicit SendRecord(int mask) : m_values{{mask >> 8, mask & 0xff, 0, 0, 0, 0, 0, 0}} {}
    // The numbers as they go out, taken as they are (a stored record read back).
    static SendRecord fromValues(const Values &values)
    {
        SendRecord record;
        record.m_values = values;
        return record;
    }

    // Bit n for the sensor of index n.
    int mask() const { return m_values[0] << 8 | m_values[1]; }
    bool sends(int sensor) const { return (mask() >> sensor & 1) != 0; }
    // The indexes of the sensors sent, ascending.
    std::vector<int> sensors() const
    {
        std::vector<int> found;
        for (int sensor = 0; sensor < 16; ++sensor) {
            if (sends(sensor))
                found.push_back(sensor);
        }
        return found;
    }

    // The destination of a slot, 0 to destinationSlots - 1, used or not.
    Destination destination(int slot) const
    {
        return {m_values[std::size_t(2 + 2 * slot)], m_values[std::size_t(3 + 2 * slot)]};
    }
    void setDestination(int slot, Destination destination)
    {
        m_values[std::size_t(2 + 2 * slot)] = destination.first;
        m_values[std::size_t(3 + 2 * slot)] = destination.last;
    }
    // The used destinations, in the order written.
    std::vector<Destination> destinations() const
    {
        std::vector<Destination> used;
        for (int slot = 0; slot < destinationSlots; ++slot) {
            if (destination(slot).isUsed())
                used.push_back(destination(slot));
        }
        return used;
    }
    const Values &values() const { return m_values; }
    bool operator==(const SendRecord &other) const { return m_values == other.m_values; }

private:
    Values m_values{};
};
