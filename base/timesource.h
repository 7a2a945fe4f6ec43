// SPDX-License-Identifier: GPL-3.0-or-later
// Where the clocks behind pauses come from: the system's, or a test's.
#pragma once

class Clock;
class QObject;

// An object whose behaviour waits (a pause in typing, a debounce) is given a TimeSource and
// asks it for a clock; tests give one whose time they move by hand.
class TimeSource
{
public:
    virtual ~TimeSource() = default;

    // A new clock owned by parent, on this source's time scale.
    virtual Clock *makeClock(QObject *parent) const = 0;

    // The system's monotonic time.
    static const TimeSource &steady();
};
