// SPDX-License-Identifier: GPL-3.0-or-later
// The routing warnings of a whole text, worked out off the window's thread.
#include "routingrefresh.h"

RoutingRefresh::RoutingRefresh(QObject *parent) : QObject(parent) {}

RoutingRefresh::~RoutingRefresh()
{
    if (m_running)
        m_running->wait();
}

void RoutingRefresh::request(const QString &text, int revision)
{
    if (m_running) {
        m_waiting = true;
        m_waitingText = text;
        m_waitingRevision = revision;
        return;
    }
    run(text, revision);
}

void RoutingRefresh::run(const QString &text, int revision)
{
    // The destructor waits for the thread, so this object outlives it; the answer is queued
    // to this object's thread and dropped if the object is gone by then.
    auto *thread = QThread::create([this, text, revision] {
        const QVector<RoutingCheck::Warning> warnings = RoutingCheck::check(text);
        QMetaObject::invokeMethod(
            this, [this, revision, warnings] { emit checked(revision, warnings); }, Qt::QueuedConnection);
    });
    m_running = thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        thread->deleteLater();
        m_running = nullptr;
        if (m_waiting) {
            m_waiting = false;
            run(std::exchange(m_waitingText, QString()), m_waitingRevision);
        }
    });
    thread->start(QThread::LowPriority);
}
