// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes of a map in buckets, for asking which boxes a curve passes over.
#include "map/boxindex.h"

#include <QtMath>

BoxIndex::BoxIndex(const QVector<QRectF> &boxes) : m_boxes(boxes)
{
    for (const QRectF &box : boxes)
        m_bucket = m_bucket.expandedTo(box.size());
    m_bucket = m_bucket.expandedTo(QSizeF(1, 1));
    for (int i = 0; i < boxes.size(); ++i) {
        const QRectF &box = boxes.at(i);
        for (int x = column(box.left()); x <= column(box.right()); ++x) {
            for (int y = row(box.top()); y <= row(box.bottom()); ++y)
                m_buckets[key(x, y)].append(i);
        }
    }
}

int BoxIndex::crossings(const QVector<QPointF> &curve, int from, int to) const
{
    int count = 0;
    for (int step = 1; step < 10; ++step) {
        const QPointF at = pointOn(curve, step / 10.0);
        for (int box : m_buckets.value(key(column(at.x()), row(at.y())))) {
            if (box != from && box != to && m_boxes.at(box).contains(at))
                ++count;
        }
    }
    return count;
}

QPointF BoxIndex::pointOn(const QVector<QPointF> &p, double t)
{
    const double u = 1 - t;
    return u * u * u * p.at(0) + 3 * u * u * t * p.at(1) + 3 * u * t * t * p.at(2) + t * t * t * p.at(3);
}

int BoxIndex::column(double x) const
{
    return qFloor(x / m_bucket.width());
}

int BoxIndex::row(double y) const
{
    return qFloor(y / m_bucket.height());
}
