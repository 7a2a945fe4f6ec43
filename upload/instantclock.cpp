// SPDX-License-Identifier: GPL-3.0-or-later
// A clock whose time jumps to each requested moment at once: the paced sequence of an
// upload that sends nothing ("qcfc upload --dry-run"), without its waiting.
#include "upload/instantclock.h"

InstantClock::InstantClock(QObject *parent) : Clock(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_now = qMax(m_now, m_when);
        emit woke();
    });
}

void InstantClock::wakeAt(qint64 when)
{
    m_when = when;
    m_timer.start(0);
}
