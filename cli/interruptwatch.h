// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM turned into a signal of the event loop, counted.
#pragma once

#include <QObject>

class QSocketNotifier;

// The handler only writes a byte to a pipe (all a signal handler may safely do); the event
// loop reads it and emits interrupted() with how many interrupts have come so far.
class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    int count() const { return m_count; }
    // True when an interrupt has arrived, even before the event loop has seen it.
    static bool pending();

signals:
    void interrupted(int count);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
    int m_count = 0;
};
