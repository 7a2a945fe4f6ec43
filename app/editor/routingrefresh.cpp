// SPDX-License-Identifier: GPL-3.0-or-later
// The routing warnings of a whole text, worked out off the window's thread.
#include "app/editor/routingrefresh.h"

RoutingRefresh::RoutingRefresh(QObject *parent) : QObject(parent) {}

RoutingRefresh::~RoutingRefresh()
{
    m_job.wait();
}

void RoutingRefresh::request(const QString &text, int revision)
{
    m_job.run([this, text, revision] {
        const QVector<RoutingCheck::Warning> warnings = RoutingCheck::check(text);
        QMetaObject::invokeMethod(
            this, [this, revision, warnings] { emit checked(revision, warnings); }, Qt::QueuedConnection);
    });
}
