// SPDX-License-Identifier: GPL-3.0-or-later
// A small map ranked by Graphviz's "dot": senders before their receivers, each label a node
// of the layout, so no label covers another.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"
#include "map/mapsizes.h"

class RankedLayout
{
public:
    // Ranks left to right, or downwards where aspect (width over height, 0 for any) is
    // taller than wide. False when dot cannot lay the graph out.
    static bool layOut(const DeviceGraph &graph, const MapSizes &sizes, double aspect, MapLayout *result);
};
