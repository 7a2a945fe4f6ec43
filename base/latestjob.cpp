// SPDX-License-Identifier: GPL-3.0-or-later
// Work for the latest state only, off the window's thread.
#include "base/latestjob.h"

#include <QThread>

LatestJob::LatestJob(QObject *parent) : QObject(parent) {}

LatestJob::~LatestJob()
{
    wait();
}

void LatestJob::run(std::function<void()> job)
{
    if (m_thread)
        m_waiting = std::move(job);
    else
        start(std::move(job));
}

void LatestJob::wait()
{
    m_waiting = nullptr;
    if (!m_thread)
        return;
    // Its finished signal, queued to this thread, is never delivered now: the thread is
    // deleted here rather than later.
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->wait();
    delete std::exchange(m_thread, nullptr);
}

void LatestJob::start(std::function<void()> job)
{
    m_thread = QThread::create(std::move(job));
    connect(m_thread, &QThread::finished, this, [this] {
        // finished comes just before the thread's last steps.
        m_thread->wait();
        delete std::exchange(m_thread, nullptr);
        if (m_waiting)
            start(std::exchange(m_waiting, nullptr));
    });
    m_thread->start(QThread::LowPriority);
}
