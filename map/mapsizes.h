// SPDX-License-Identifier: GPL-3.0-or-later
// The room each part of a device map takes, measured by whoever draws it, for the layout.
#pragma once

#include <QSizeF>
#include <QVector>

// In points.
struct MapSizes
{
    QVector<QSizeF> nodes;  // by node index
    QVector<QSizeF> labels; // by edge index
};
