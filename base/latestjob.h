// SPDX-License-Identifier: GPL-3.0-or-later
// Work for the latest state only, off the window's thread.
#pragma once

#include <QObject>
#include <functional>

class QThread;

// Runs one job at a time on a thread of its own. A job asked for while one runs waits for it,
// replacing any job that was waiting: only the latest request matters. A job hands its result
// back by queueing a call to its owner, so the owner's destructor calls wait() first, before
// anything the job may queue a call to is gone.
class LatestJob : public QObject
{
    Q_OBJECT

public:
    explicit LatestJob(QObject *parent = nullptr);
    ~LatestJob() override;

    void run(std::function<void()> job);
    bool busy() const { return m_thread != nullptr; }
    // Drops the waiting job and waits for the running one to end.
    void wait();

private:
    void start(std::function<void()> job);

    QThread *m_thread = nullptr;
    std::function<void()> m_waiting;
};
