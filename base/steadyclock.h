// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock: the system's monotonic clock and a precise timer.
#pragma once

#include "base/clock.h"

#include <QElapsedTimer>
#include <QTimer>

class SteadyClock : public Clock
{
    Q_OBJECT

public:
    explicit SteadyClock(QObject *parent = nullptr);

    qint64 now() const override;
    void wakeAt(qint64 when) override;
    void stop() override;

private:
    void fire();

    QElapsedTimer m_elapsed;
    QTimer m_timer;
    qint64 m_when = 0;
};
