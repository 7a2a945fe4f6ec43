// SPDX-License-Identifier: GPL-3.0-or-later
// A device graph handed to Graphviz: its attributes set, laid out by one of Graphviz's
// engines and read back, or written in Graphviz's text language. The one place that speaks
// to Graphviz's own interface.
#pragma once

#include "map/devicegraph.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

#include <memory>
#include <mutex>

// Graphviz keeps state of its own: one graph at a time in the process, from any thread. A
// graph holds that right from its making to its end.
//
// Nodes are n0, n1… and edges e0, e1… in the device graph's order, and are set and read by
// their index there. What a layout gives back is in Graphviz's points, y growing upwards.
class GraphvizGraph
{
public:
    struct Curve
    {
        QVector<QPointF> path; // a cubic Bézier path: the start, then three points per piece
        bool arrow = false;
        QPointF arrowTip;
    };

    explicit GraphvizGraph(const DeviceGraph &graph);
    ~GraphvizGraph();
    GraphvizGraph(const GraphvizGraph &) = delete;
    GraphvizGraph &operator=(const GraphvizGraph &) = delete;

    void setGraph(const char *name, const QByteArray &value);
    void setNode(int node, const char *name, const QByteArray &value);
    void setEdge(int edge, const char *name, const QByteArray &value);
    // Every node a box of its size (by node index, in points), empty: whoever lays the graph
    // out draws what is in them.
    void setEmptyBoxes(const QVector<QSizeF> &sizes);
    // An edge label in Graphviz's HTML-like language.
    void setEdgeTable(int edge, const QByteArray &table);

    // False when the engine ("dot", "neato") cannot lay the graph out.
    bool layOut(const char *engine);
    // After a layout.
    QRectF bounds() const;
    QPointF nodeCentre(int node) const;
    QSizeF nodeSize(int node) const;
    Curve edgeCurve(int edge) const;
    // The centre and size of where the edge's label goes; false when it has none.
    bool edgeLabel(int edge, QPointF *centre, QSizeF *size) const;

    // The graph and its attributes in Graphviz's text language.
    QByteArray text() const;

    static QByteArray number(double value);

private:
    struct Parts;
    std::unique_lock<std::mutex> m_lock;
    std::unique_ptr<Parts> m_parts;
    bool m_laidOut = false;
};
