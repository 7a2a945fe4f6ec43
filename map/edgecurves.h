// SPDX-License-Identifier: GPL-3.0-or-later
// The edges of a spread map drawn by hand between boxes already placed: gentle curves from
// box to box, kept off the boxes they do not reach, and labels where they cover nothing.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"

#include <QRectF>
#include <QSizeF>
#include <QVector>

class EdgeCurves
{
public:
    // One curve per edge of graph between the boxes (by node index); area is where the
    // boxes lie, which only the least bowed curve of an edge may leave.
    static QVector<MapLayout::Edge> between(const DeviceGraph &graph, const QVector<QRectF> &boxes, const QRectF &area);
    // Each label at the middle of its curve, unless it would cover a box or a label placed
    // before it.
    static void placeLabels(QVector<MapLayout::Edge> *edges, const QVector<QSizeF> &labels,
                            const QVector<QRectF> &boxes);
    // Where a curve goes, closer than its control points say.
    static QRectF bounds(const MapLayout::Edge &edge);
};
