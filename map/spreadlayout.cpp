// SPDX-License-Identifier: GPL-3.0-or-later
// A larger map spread by Graphviz's "neato", then set in rows and columns and stretched.
#include "map/spreadlayout.h"

#include "map/edgecurves.h"
#include "map/graphvizgraph.h"

#include <QtMath>

#include <algorithm>
#include <numeric>

namespace {

// A spread map's room between boxes while neato places them, in points.
const double spreadGap = 14;
// The room between the rows and columns they end in, for arrows and a few labels, at 60
// devices and more.
const QSizeF gridGap(22, 26);

// Where "neato" puts the boxes, by node index, the boxes kept apart.
bool spreadCentres(const DeviceGraph &graph, const MapSizes &sizes, QVector<QPointF> *centres)
{
    GraphvizGraph g(graph);
    g.setGraph("overlap", "prism");
    g.setGraph("sep", "+" + GraphvizGraph::number(spreadGap));
    // Only the boxes' places are used: straight edges are the cheapest Graphviz makes.
    g.setGraph("splines", "false");
    g.setGraph("pack", "true");
    // A fixed start, so that the same text gives the same map every time.
    g.setGraph("start", "regular");
    g.setEmptyBoxes(sizes.nodes);
    if (!g.layOut("neato"))
        return false;
    for (int i = 0; i < graph.nodes().size(); ++i) {
        const QPointF centre = g.nodeCentre(i);
        centres->append(QPointF(centre.x(), -centre.y()));
    }
    return true;
}

QRectF boundsOf(const QVector<QPointF> &centres, const QVector<QSizeF> &sizes)
{
    QRectF bounds;
    for (int i = 0; i < centres.size(); ++i)
        bounds |= MapLayout::boxAt(centres.at(i), sizes.value(i));
    return bounds;
}

// Moves the boxes apart along one axis until the map has the aspect asked for; moving apart
// never makes boxes overlap.
void stretch(QVector<QPointF> *centres, const QVector<QSizeF> &sizes, double aspect)
{
    for (int round = 0; round < 3; ++round) {
        const QRectF bounds = boundsOf(*centres, sizes);
        if (bounds.isEmpty())
            return;
        double left = centres->first().x(), right = left, top = centres->first().y(), bottom = top;
        for (const QPointF &c : qAsConst(*centres)) {
            left = qMin(left, c.x());
            right = qMax(right, c.x());
            top = qMin(top, c.y());
            bottom = qMax(bottom, c.y());
        }
        const double now = bounds.width() / bounds.height();
        if (qAbs(now - aspect) < 0.02 * aspect)
            return;
        const bool wider = now < aspect;
        const double span = wider ? right - left : bottom - top;
        if (span <= 0)
            return;
        const double missing = wider ? aspect * bounds.height() - bounds.width()
                                     : bounds.width() / aspect - bounds.height();
        const double factor = 1 + missing / span;
        const QPointF middle((left + right) / 2, (top + bottom) / 2);
        for (QPointF &c : *centres) {
            if (wider)
                c.setX(middle.x() + (c.x() - middle.x()) * factor);
            else
                c.setY(middle.y() + (c.y() - middle.y()) * factor);
        }
    }
}

// The number of columns whose grid of cells fits the smallest frame of the aspect asked for.
int bestColumns(int count, const QSizeF &cell, double aspect)
{
    int columns = 1;
    double best = 1e18;
    for (int c = 1; c <= count; ++c) {
        const int rows = (count + c - 1) / c;
        // The height of the frame of that aspect that holds the grid.
        const double frame = qMax((c * cell.width()) / aspect, rows * cell.height());
        if (frame < best - 1e-6) {
            best = frame;
            columns = c;
        }
    }
    return columns;
}

// The boxes in rows and columns, as many columns as make the best use of the shape asked
// for: what neato put near each other stays near, in far less room than neato leaves (its
// spread map of 60 devices shrinks to unreadable labels in the window's dock).
void arrangeInRows(QVector<QPointF> *centres, const QVector<QSizeF> &sizes, double aspect)
{
    const int count = int(centres->size());
    if (count == 0)
        return;
    QSizeF cell;
    for (int i = 0; i < count; ++i)
        cell = cell.expandedTo(sizes.value(i));
    // Smaller maps have the room to spare: up to twice the gap, for their labels.
    const double roomier = qBound(1.0, qSqrt(60.0 / count), 2.0);
    cell += gridGap * roomier;
    const int columns = bestColumns(count, cell, aspect);
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto byRow = [&](int a, int b) {
        const QPointF &p = centres->at(a), &q = centres->at(b);
        return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
    };
    std::stable_sort(order.begin(), order.end(), byRow);
    for (int start = 0; start < count; start += columns) {
        const auto rowEnd = order.begin() + qMin(count, start + columns);
        std::stable_sort(order.begin() + start, rowEnd,
                         [&](int a, int b) { return centres->at(a).x() < centres->at(b).x(); });
    }
    QVector<QPointF> placed(count);
    for (int k = 0; k < count; ++k)
        placed[order.at(k)] = QPointF((k % columns + 0.5) * cell.width(), (k / columns + 0.5) * cell.height());
    *centres = placed;
}

// Everything moved so that the map's bounds start at (0, 0), as dot's maps do.
void moveToOrigin(MapLayout *laid, const QRectF &bounds)
{
    const QPointF shift = -bounds.topLeft();
    for (QRectF &box : laid->nodes)
        box.translate(shift);
    for (MapLayout::Edge &edge : laid->edges) {
        for (QPointF &point : edge.path)
            point += shift;
        edge.arrowTip += shift;
        if (!edge.label.isEmpty())
            edge.label.translate(shift);
    }
    laid->bounds = QRectF(QPointF(0, 0), bounds.size());
}

} // namespace

bool SpreadLayout::layOut(const DeviceGraph &graph, const MapSizes &sizes, double aspect, double longestAspect,
                          MapLayout *result)
{
    QVector<QPointF> centres;
    if (!spreadCentres(graph, sizes, &centres))
        return false;
    const QRectF natural = boundsOf(centres, sizes.nodes);
    const double wanted = qBound(1 / longestAspect, aspect > 0 ? aspect : natural.width() / qMax(1.0, natural.height()),
                                 longestAspect);
    arrangeInRows(&centres, sizes.nodes, wanted);
    stretch(&centres, sizes.nodes, wanted);
    MapLayout laid;
    for (int i = 0; i < centres.size(); ++i)
        laid.nodes.append(MapLayout::boxAt(centres.at(i), sizes.nodes.value(i)));
    const QRectF area = boundsOf(centres, sizes.nodes);
    laid.edges = EdgeCurves::between(graph, laid.nodes, area);
    EdgeCurves::placeLabels(&laid.edges, sizes.labels, laid.nodes);
    QRectF bounds = area;
    for (const MapLayout::Edge &edge : qAsConst(laid.edges))
        bounds |= EdgeCurves::bounds(edge);
    moveToOrigin(&laid, bounds);
    *result = laid;
    return true;
}
