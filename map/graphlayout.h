// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a device graph out with Graphviz, in the shape it is to be shown in, and writes it in
// Graphviz's language.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"
#include "map/mapsizes.h"

#include <QByteArray>
#include <QString>

// A small map is ranked by "dot", every label a node of the layout and kept clear of the
// others. A larger one is spread by "neato" and then stretched to the shape asked for: its
// edges are gentle curves from box to box, and labels that would cover something are left
// out (hovering the edge shows them). A map whose edges are too many to tell apart is not
// drawn at all; the table shows it.
class GraphLayout
{
public:
    // The room each node and each edge label takes, in points, measured by whoever draws
    // them.
    using Sizes = MapSizes;

    // Beyond this many edges a map is a thicket: the table shows it better, and laying it
    // out would take seconds. So it is with more than edgesPerDevice for each device on
    // average, once there are more than a handful.
    static constexpr int mostEdgesDrawn = 1500;
    static constexpr int edgesPerDevice = 8;
    static constexpr int edgesAlwaysDrawn = 120;
    // No map is longer than this many times its width, or wider than as many times its
    // height.
    static constexpr double longestAspect = 2.5;

    static bool drawable(const DeviceGraph &graph);
    // Why a graph that is not drawable is not drawn.
    static QString tooDense(const DeviceGraph &graph);
    // The same without what the window does instead: "6400 enlaces entre 80 dispositivos
    // son demasiados para dibujarlos con claridad".
    static QString tooManyEdges(const DeviceGraph &graph);

    // False, with the reason, when Graphviz cannot lay the graph out. Any thread may ask. aspect is the width
    // over the height of where it is shown, 0 when anything within longestAspect will do.
    static bool layout(const DeviceGraph &graph, const Sizes &sizes, MapLayout *result, QString *error,
                       double aspect = 0);

    // The graph in Graphviz's text language, with its labels and the warning edges dashed.
    static QByteArray dot(const DeviceGraph &graph);
};
