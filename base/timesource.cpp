// SPDX-License-Identifier: GPL-3.0-or-later
// The system's time source.
#include "base/timesource.h"

#include "base/steadyclock.h"

namespace {

class SteadyTime : public TimeSource
{
public:
    Clock *makeClock(QObject *parent) const override { return new SteadyClock(parent); }
};

} // namespace

const TimeSource &TimeSource::steady()
{
    static const SteadyTime time;
    return time;
}
