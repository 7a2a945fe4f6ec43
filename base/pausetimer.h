// SPDX-License-Identifier: GPL-3.0-or-later
// A single-shot pause on an injected clock, in place of a single-shot QTimer.
#pragma once

#include <QObject>

class Clock;
class TimeSource;

// Starting it again while it runs starts the pause over. timeout() comes once the interval
// has passed on the clock, and never before.
class PauseTimer : public QObject
{
    Q_OBJECT

public:
    PauseTimer(const TimeSource &time, QObject *parent = nullptr);

    void setInterval(int milliseconds) { m_interval = milliseconds; }
    int interval() const { return m_interval; }
    bool isActive() const { return m_active; }

    void start();
    void start(int milliseconds);
    void stop();

signals:
    void timeout();

private:
    void woke();

    Clock *m_clock;
    int m_interval = 0;
    bool m_active = false;
};
