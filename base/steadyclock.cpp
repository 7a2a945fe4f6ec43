// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock: the system's monotonic clock and a precise timer.
#include "base/steadyclock.h"

SteadyClock::SteadyClock(QObject *parent) : Clock(parent)
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    // Coarse timers may fire up to 5 % early; pauses here are exact.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SteadyClock::fire);
}

qint64 SteadyClock::now() const
{
    return m_elapsed.nsecsElapsed();
}

void SteadyClock::wakeAt(qint64 when)
{
    m_when = when;
    const qint64 remaining = when - now();
    // Whole milliseconds, rounded up: the timer's resolution.
    m_timer.start(int(qMax<qint64>(0, (remaining + 999999) / 1000000)));
}

void SteadyClock::stop()
{
    m_timer.stop();
}

void SteadyClock::fire()
{
    // A timer that fires before its time on this clock's scale is set again for the rest.
    if (now() < m_when) {
        wakeAt(m_when);
        return;
    }
    emit woke();
}
