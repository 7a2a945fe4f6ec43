// SPDX-License-Identifier: GPL-3.0-or-later
// A larger map spread by Graphviz's "neato", then set in rows and columns and stretched to
// the shape it is to be shown in, its edges gentle curves from box to box.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"
#include "map/mapsizes.h"

class SpreadLayout
{
public:
    // aspect: the width over the height wanted, 0 for the map's own, always within
    // longestAspect. False when neato cannot lay the graph out.
    static bool layOut(const DeviceGraph &graph, const MapSizes &sizes, double aspect, double longestAspect,
                       MapLayout *result);
};
