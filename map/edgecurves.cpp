// SPDX-License-Identifier: GPL-3.0-or-later
// The edges of a spread map drawn by hand between boxes already placed.
#include "map/edgecurves.h"

#include "map/boxindex.h"

#include <QtMath>

#include <algorithm>

namespace {

// Where the line from a box's centre in a direction leaves the box.
double exitDistance(const QSizeF &size, const QPointF &direction)
{
    const double across = qAbs(direction.x()) > 1e-9 ? size.width() / 2 / qAbs(direction.x()) : 1e9;
    const double down = qAbs(direction.y()) > 1e-9 ? size.height() / 2 / qAbs(direction.y()) : 1e9;
    return qMin(across, down);
}

// A curve from box to box, bowed to its right by a share of its length so that the two
// edges of a pair that sends both ways lie apart; a loop on the box's right for a device
// sending to itself.
MapLayout::Edge curveBetween(const QRectF &from, const QRectF &to, double bowShare)
{
    const double arrowLength = 7;
    MapLayout::Edge drawn;
    drawn.arrow = true;
    if (from == to) {
        const QPointF start(from.right() - 6, from.top());
        drawn.path = {start, start + QPointF(26, -22), QPointF(from.right() + 28, from.bottom() + 10),
                      QPointF(from.right() - 4, from.bottom() + arrowLength)};
        drawn.arrowTip = QPointF(from.right() - 6, from.bottom());
        return drawn;
    }
    QPointF along = to.center() - from.center();
    const double length = qSqrt(QPointF::dotProduct(along, along));
    along /= length;
    const QPointF start = from.center() + along * (exitDistance(from.size(), along) + 1);
    const QPointF tip = to.center() - along * (exitDistance(to.size(), along) + 1);
    const QPointF end = tip - along * arrowLength;
    const QPointF right(-along.y(), along.x());
    const QPointF bow = right * (bowShare * qSqrt(QPointF::dotProduct(end - start, end - start)));
    drawn.path = {start, start + (end - start) / 3 + bow, start + (end - start) * 2 / 3 + bow, end};
    drawn.arrowTip = tip;
    return drawn;
}

// The curve from box to box that passes over the fewest other boxes, the least bowed of
// equals: an edge drawn under a box it does not reach would seem to end there. Only the
// least bowed may leave the area of the boxes, which would change the map's shape.
MapLayout::Edge clearestCurve(const BoxIndex &index, const QVector<QRectF> &boxes, const QRectF &area, int from, int to)
{
    MapLayout::Edge best;
    int fewest = -1;
    for (double bowShare : {0.1, 0.22, 0.35}) {
        const MapLayout::Edge curve = curveBetween(boxes.at(from), boxes.at(to), bowShare);
        if (fewest >= 0 && !area.contains(EdgeCurves::bounds(curve)))
            continue;
        const int crossed = from == to ? 0 : index.crossings(curve.path, from, to);
        if (fewest < 0 || crossed < fewest) {
            best = curve;
            fewest = crossed;
        }
        if (fewest == 0)
            break;
    }
    return best;
}

} // namespace

QVector<MapLayout::Edge> EdgeCurves::between(const DeviceGraph &graph, const QVector<QRectF> &boxes, const QRectF &area)
{
    const BoxIndex index(boxes);
    QVector<MapLayout::Edge> edges;
    for (const DeviceGraph::Edge &edge : graph.edges())
        edges.append(clearestCurve(index, boxes, area, edge.from, edge.to));
    return edges;
}

void EdgeCurves::placeLabels(QVector<MapLayout::Edge> *edges, const QVector<QSizeF> &labels,
                             const QVector<QRectF> &boxes)
{
    QVector<QRectF> taken = boxes;
    for (int i = 0; i < edges->size(); ++i) {
        MapLayout::Edge &edge = (*edges)[i];
        const QVector<QPointF> &p = edge.path;
        const QPointF middle = (p.at(0) + 3 * p.at(1) + 3 * p.at(2) + p.at(3)) / 8;
        const QRectF label = MapLayout::boxAt(middle, labels.value(i));
        if (label.isEmpty()
            || std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF &r) { return r.intersects(label); }))
            continue;
        edge.label = label;
        taken.append(label);
    }
}

// A bowed edge along the map's border would otherwise widen the map.
QRectF EdgeCurves::bounds(const MapLayout::Edge &edge)
{
    QRectF bounds(edge.arrowTip, QSizeF(0.01, 0.01));
    for (int step = 0; step <= 8; ++step)
        bounds |= QRectF(BoxIndex::pointOn(edge.path, step / 8.0), QSizeF(0.01, 0.01));
    return bounds.adjusted(-2, -2, 2, 2);
}
