// SPDX-License-Identifier: GPL-3.0-or-later
// A single-shot pause on an injected clock.
#include "base/pausetimer.h"

#include "base/clock.h"
#include "base/timesource.h"

namespace {
// Being 64 bits wide, it widens the product in start(): 5000 ms is 5,000,000,000 ns, too much for
// an int.
constexpr qint64 nanosecondsPerMillisecond = 1000000;
}

PauseTimer::PauseTimer(const TimeSource &time, QObject *parent) : QObject(parent), m_clock(time.makeClock(this))
{
    connect(m_clock, &Clock::woke, this, &PauseTimer::woke);
}

void PauseTimer::start()
{
    m_active = true;
    m_clock->wakeAt(m_clock->now() + m_interval * nanosecondsPerMillisecond);
}

void PauseTimer::start(int milliseconds)
{
    setInterval(milliseconds);
    start();
}

void PauseTimer::stop()
{
    m_active = false;
    m_clock->stop();
}

void PauseTimer::woke()
{
    if (!m_active)
        return;
    // Cleared before the signal, so that a slot calling start() from timeout() leaves the timer
    // active.
    m_active = false;
    emit timeout();
}
