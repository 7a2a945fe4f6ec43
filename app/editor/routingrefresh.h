// SPDX-License-Identifier: GPL-3.0-or-later
// The routing warnings of a whole text, worked out off the window's thread.
#pragma once

#include "base/latestjob.h"
#include "language/routingcheck.h"

#include <QObject>

// One check at a time; a request made while one runs waits for it and then runs with the
// latest text only.
class RoutingRefresh : public QObject
{
    Q_OBJECT

public:
    explicit RoutingRefresh(QObject *parent = nullptr);
    ~RoutingRefresh() override;

    // revision tells the answer apart from answers for older texts.
    void request(const QString &text, int revision);
    bool isBusy() const { return m_job.busy(); }

signals:
    void checked(int revision, const QVector<RoutingCheck::Warning> &warnings);

private:
    LatestJob m_job;
};
