// SPDX-License-Identifier: GPL-3.0-or-later
// A clock whose time jumps to each requested moment at once: the paced sequence of an
// upload that sends nothing ("qcfc upload --dry-run"), without its waiting.
#pragma once

#include "base/clock.h"

#include <QTimer>

class InstantClock : public Clock
{
    Q_OBJECT

public:
    explicit InstantClock(QObject *parent = nullptr);

    qint64 now() const override { return m_now; }
    // The wake-up still goes through the event loop, so signals keep being handled.
    void wakeAt(qint64 when) override;
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    qint64 m_now = 0;
    qint64 m_when = 0;
};
