// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a device graph out with Graphviz's "dot", and writes it in Graphviz's language.
#pragma once

#include "devicegraph.h"
#include "maplayout.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QVector>

// Graphviz keeps state of its own: one layout at a time in the process, from any thread.
class GraphLayout
{
public:
    // The room each node and each edge label takes, in points, measured by whoever draws
    // them: the layout keeps labels apart exactly.
    struct Sizes
    {
        QVector<QSizeF> nodes;  // by node index
        QVector<QSizeF> labels; // by edge index
    };

    // False, with the reason, when Graphviz cannot lay the graph out.
    static bool layout(const DeviceGraph &graph, const Sizes &sizes, MapLayout *result, QString *error);

    // The graph in Graphviz's text language, with its labels and the warning edges dashed.
    static QByteArray dot(const DeviceGraph &graph);
};
