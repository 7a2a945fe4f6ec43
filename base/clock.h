// SPDX-License-Identifier: GPL-3.0-or-later
// A monotonic reading and one wake-up at a chosen moment: the time the upload is paced by,
// and the time behind every pause of the window.
#pragma once

#include <QObject>

// Injected so that tests move time by hand instead of racing the real clock. Times are
// nanoseconds on a monotonic scale with an arbitrary origin.
class Clock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual qint64 now() const = 0;
    // One woke() at or after `when`, replacing any earlier request. A wake-up may come late,
    // never early by this clock's own reading; callers still compare now() before acting.
    virtual void wakeAt(qint64 when) = 0;
    virtual void stop() = 0;

signals:
    void woke();
};
