// SPDX-License-Identifier: GPL-3.0-or-later
// Where the parts of a device map lie: boxes, curves and label places, in points, y down.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

struct MapLayout
{
    struct Edge
    {
        // A cubic Bézier path: the start, then three points (two controls and an end) per
        // piece.
        QVector<QPointF> path;
        bool arrow = false;
        QPointF arrowTip; // where the arrowhead points, past the path's end
        QRectF label;     // where the edge's label goes
    };

    QRectF bounds;
    QVector<QRectF> nodes; // by node index
    QVector<Edge> edges;   // by edge index

    static QRectF boxAt(const QPointF &centre, const QSizeF &size)
    {
        return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
    }
};
