// SPDX-License-Identifier: GPL-3.0-or-later
// Time the test moves by hand, for everything that pauses: each clock made from it shares
// its one reading, and a pause ends only when the test says its time has come.
#pragma once

#include "base/clock.h"
#include "base/timesource.h"

#include <QPointer>
#include <QVector>

#include <algorithm>
#include <limits>

class ManualTime : public TimeSource
{
public:
    static constexpr qint64 millisecond = 1000000;

    Clock *makeClock(QObject *parent) const override
    {
        auto *clock = new SharedClock(const_cast<ManualTime *>(this), parent);
        m_clocks.append(clock);
        return clock;
    }

    qint64 now() const { return m_now; }

    // Whether any clock waits to wake.
    bool pending() const
    {
        return std::any_of(m_clocks.cbegin(), m_clocks.cend(),
                           [](const QPointer<SharedClock> &clock) { return clock && clock->m_pending; });
    }

    // Moves time on by milliseconds, waking each clock whose moment has come, earliest first;
    // a wake-up that asks for another within the span is woken too.
    void advance(int milliseconds)
    {
        const qint64 end = m_now + milliseconds * millisecond;
        while (SharedClock *next = earliestBy(end)) {
            m_now = std::max(m_now, next->m_when);
            next->m_pending = false;
            emit next->woke();
        }
        m_now = end;
    }

private:
    class SharedClock : public Clock
    {
    public:
        SharedClock(ManualTime *time, QObject *parent) : Clock(parent), m_time(time) {}
        qint64 now() const override { return m_time->m_now; }
        void wakeAt(qint64 when) override
        {
            m_when = when;
            m_pending = true;
        }
        void stop() override { m_pending = false; }

        ManualTime *m_time;
        qint64 m_when = 0;
        bool m_pending = false;
    };

    SharedClock *earliestBy(qint64 end) const
    {
        SharedClock *earliest = nullptr;
        for (const QPointer<SharedClock> &clock : m_clocks) {
            if (clock && clock->m_pending && clock->m_when <= end && (!earliest || clock->m_when < earliest->m_when))
                earliest = clock;
        }
        return earliest;
    }

    qint64 m_now = 1000 * millisecond;
    mutable QVector<QPointer<SharedClock>> m_clocks;
};
