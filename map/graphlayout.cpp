// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a device graph out with Graphviz, in the shape it is to be shown in, and writes it in
// Graphviz's language.
#include "map/graphlayout.h"

#include "map/graphvizgraph.h"
#include "map/rankedlayout.h"
#include "map/spreadlayout.h"

namespace {

// Up to this many edges and nodes a map is ranked by "dot", each label a node of the layout;
// beyond, ranks grow into long strips and dot's time faster than the edges.
const int rankedEdgesUpTo = 40;
const int rankedNodesUpTo = 30;

double aspectOf(const MapLayout &layout)
{
    return layout.bounds.width() / qMax(1.0, layout.bounds.height());
}

} // namespace

bool GraphLayout::drawable(const DeviceGraph &graph)
{
    const int edges = int(graph.edges().size());
    return edges <= mostEdgesDrawn && (edges <= edgesAlwaysDrawn || edges <= edgesPerDevice * graph.nodes().size());
}

QString GraphLayout::tooDense(const DeviceGraph &graph)
{
    return tooManyEdges(graph) + QString::fromUtf8(": se muestran en la tabla.");
}

QString GraphLayout::tooManyEdges(const DeviceGraph &graph)
{
    return QString::fromUtf8("%1 enlaces entre %2 dispositivos son demasiados para dibujarlos con claridad")
        .arg(graph.edges().size())
        .arg(graph.nodes().size());
}

bool GraphLayout::layout(const DeviceGraph &graph, const Sizes &sizes, MapLayout *result, QString *error, double aspect)
{
    if (!drawable(graph)) {
        *error = tooDense(graph);
        return false;
    }
    if (graph.edges().size() <= rankedEdgesUpTo && graph.nodes().size() <= rankedNodesUpTo) {
        // Ranked the other way when the way that suits the shape gives too long a strip: a
        // chain of a few devices reads better down than spread, where long labels of short
        // edges ("t1 ×2000") find no room.
        const double across = aspect > 0 && aspect < 1 ? 2.0 : 0.5;
        for (const double asked : {aspect, across}) {
            if (!RankedLayout::layOut(graph, sizes, asked, result)) {
                *error = QStringLiteral("Graphviz no pudo ordenar el mapa (¿falta su módulo «dot»?)");
                return false;
            }
            const double shape = aspectOf(*result);
            if (shape <= longestAspect && shape >= 1 / longestAspect)
                return true;
        }
    }
    if (!SpreadLayout::layOut(graph, sizes, aspect, longestAspect, result)) {
        *error = QStringLiteral("Graphviz no pudo ordenar el mapa (¿falta su módulo «neato»?)");
        return false;
    }
    return true;
}

QByteArray GraphLayout::dot(const DeviceGraph &graph)
{
    GraphvizGraph g(graph);
    g.setGraph("rankdir", "LR");
    for (int i = 0; i < graph.nodes().size(); ++i) {
        const DeviceGraph::Node &node = graph.nodes().at(i);
        g.setNode(i, "label", node.label.toUtf8());
        g.setNode(i, "shape", node.kind == DeviceGraph::Node::Kind::Range ? "box" : "ellipse");
        if (node.programmed)
            g.setNode(i, "style", "filled");
        if (node.invalid)
            g.setNode(i, "color", "red");
    }
    for (int i = 0; i < graph.edges().size(); ++i) {
        const DeviceGraph::Edge &edge = graph.edges().at(i);
        g.setEdge(i, "label", edge.label.toUtf8());
        if (edge.warning) {
            g.setEdge(i, "style", "dashed");
            g.setEdge(i, "color", "orange");
        }
    }
    return g.text();
}
