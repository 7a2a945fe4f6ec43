// SPDX-License-Identifier: GPL-3.0-or-later
// The integer records that rules compile to, and the tables that hold them per device.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <vector>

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
    bool contains(int id) const { return isUsed() && id >= low() && id <= high(); }
    bool operator==(const Destination &other) const { return first == other.first && last == other.last; }
};

// What a send rule compiles to. On the wire: the sensor mask's high byte, its low byte, then
// three destination pairs (first ID, last ID; 0 = none).
class SendRecord
{
public:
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
    Destination destination(int slot) const { return {m_values[std::size_t(2 + 2 * slot)], m_values[std::size_t(3 + 2 * slot)]}; }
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
    // Whether any destination takes the device in.
    bool reaches(int device) const
    {
        for (int slot = 0; slot < destinationSlots; ++slot) {
            if (destination(slot).contains(device))
                return true;
        }
        return false;
    }

    const Values &values() const { return m_values; }
    bool operator==(const SendRecord &other) const { return m_values == other.m_values; }

private:
    Values m_values{};
};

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
    {
    }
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

// Keyed by device ID, so iteration is always in ascending ID; records keep rule order.
using SendTable = std::map<int, std::vector<SendRecord>>;
using ReceiveTable = std::map<int, std::vector<ReceiveRecord>>;
