// SPDX-License-Identifier: GPL-3.0-or-later
// A small map ranked by Graphviz's "dot".
#include "map/rankedlayout.h"

#include "map/graphvizgraph.h"

#include <QtMath>

namespace {

// An empty table of the label's exact size: the layout leaves room for it and says where it
// goes; the label itself is drawn by the caller.
QByteArray labelRoom(const QSizeF &label)
{
    return "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" FIXEDSIZE=\"TRUE\" WIDTH=\""
         + QByteArray::number(qCeil(label.width())) + "\" HEIGHT=\"" + QByteArray::number(qCeil(label.height()))
         + "\"><TR><TD></TD></TR></TABLE>";
}

} // namespace

bool RankedLayout::layOut(const DeviceGraph &graph, const MapSizes &sizes, double aspect, MapLayout *result)
{
    const int nodes = int(graph.nodes().size());
    const int edges = int(graph.edges().size());
    GraphvizGraph g(graph);
    // Senders before their receivers: left to right, or downwards where it is to be shown in
    // something taller than wide.
    g.setGraph("rankdir", aspect > 0 && aspect < 1 ? "TB" : "LR");
    g.setGraph("nodesep", "0.25");
    g.setGraph("ranksep", "0.55");
    g.setEmptyBoxes(sizes.nodes);
    for (int i = 0; i < edges; ++i)
        g.setEdgeTable(i, labelRoom(sizes.labels.value(i)));
    if (!g.layOut("dot"))
        return false;
    const QRectF box = g.bounds();
    // Graphviz's y grows upwards.
    const auto point = [&box](const QPointF &p) { return QPointF(p.x() - box.left(), box.bottom() - p.y()); };
    MapLayout laid;
    laid.bounds = QRectF(0, 0, box.width(), box.height());
    for (int i = 0; i < nodes; ++i)
        laid.nodes.append(MapLayout::boxAt(point(g.nodeCentre(i)), g.nodeSize(i)));
    for (int i = 0; i < edges; ++i) {
        MapLayout::Edge drawn;
        const GraphvizGraph::Curve curve = g.edgeCurve(i);
        for (const QPointF &p : curve.path)
            drawn.path.append(point(p));
        drawn.arrow = curve.arrow;
        if (drawn.arrow)
            drawn.arrowTip = point(curve.arrowTip);
        QPointF centre;
        QSizeF size;
        if (g.edgeLabel(i, &centre, &size))
            drawn.label = MapLayout::boxAt(point(centre), size);
        laid.edges.append(drawn);
    }
    *result = laid;
    return true;
}
