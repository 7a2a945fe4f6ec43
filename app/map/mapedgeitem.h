// SPDX-License-Identifier: GPL-3.0-or-later
// A flow between two boxes on the map's scene, its label drawn while it can be read.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"

#include <QGraphicsItem>
#include <QPainterPath>

class MapPainter;

class MapEdgeItem : public QGraphicsItem
{
public:
    // Drawn with painter, which must outlive the item; tip is what hovering it shows.
    MapEdgeItem(const DeviceGraph::Edge &edge, const MapLayout::Edge &laid, const MapPainter &painter,
                const QString &tip);

    QRectF boundingRect() const override { return m_bounds; }
    // Easy to point at: a band around the curve, and the label.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    DeviceGraph::Edge m_edge;
    MapLayout::Edge m_laid;
    const MapPainter &m_painter;
    mutable QPainterPath m_shape;
    QRectF m_bounds;
};
