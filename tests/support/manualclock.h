// SPDX-License-Identifier: GPL-3.0-or-later
// A clock the test moves by hand: the upload wakes only when the test says time has passed.
#pragma once

#include "base/clock.h"

class ManualClock : public Clock
{
public:
    static constexpr qint64 millisecond = 1000000;

    qint64 now() const override { return m_now; }
    void wakeAt(qint64 when) override
    {
        m_when = when;
        m_pending = true;
    }
    void stop() override { m_pending = false; }

    bool pending() const { return m_pending; }
    qint64 wakeTime() const { return m_when; }

    // Moves time on, waking the upload whenever its moment has come.
    void advance(qint64 nanoseconds)
    {
        m_now += nanoseconds;
        while (m_pending && m_now >= m_when) {
            m_pending = false;
            emit woke();
        }
    }
    // Jumps to the moment of the pending wake-up; false when nothing is pending.
    bool advanceToWake()
    {
        if (!m_pending)
            return false;
        advance(qMax<qint64>(0, m_when - m_now));
        return true;
    }
    void runToEnd()
    {
        while (advanceToWake()) {
        }
    }

private:
    qint64 m_now = 1000 * millisecond;
    qint64 m_when = 0;
    bool m_pending = false;
};
