// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes of a map in buckets as large as the largest box, for asking which boxes a curve
// passes over.
#pragma once

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

class BoxIndex
{
public:
    // Keeps a reference to boxes, which must outlive the index.
    explicit BoxIndex(const QVector<QRectF> &boxes);

    // How many points along a one-piece cubic curve lie in boxes other than its two ends'.
    int crossings(const QVector<QPointF> &curve, int from, int to) const;

    // The point at t (0 to 1) of a one-piece cubic curve.
    static QPointF pointOn(const QVector<QPointF> &curve, double t);

private:
    int column(double x) const;
    int row(double y) const;
    static quint64 key(int x, int y) { return quint64(quint32(x)) << 32 | quint32(y); }

    const QVector<QRectF> &m_boxes;
    QSizeF m_bucket;
    QHash<quint64, QVector<int>> m_buckets;
};
