// SPDX-License-Identifier: GPL-3.0-or-later
// A device or range box on the map's scene: clicked, it names its first rule line.
#pragma once

#include "map/devicegraph.h"

#include <QGraphicsItem>

class MapPainter;
class MapScene;

class MapNodeItem : public QGraphicsItem
{
public:
    // Drawn with painter, which must outlive the item.
    MapNodeItem(const DeviceGraph::Node &node, const QRectF &box, const MapPainter &painter, MapScene *scene);

    QRectF boundingRect() const override { return m_box; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Drawn with a heavier border, as the device the user is at.
    void setMarked(bool marked);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    DeviceGraph::Node m_node;
    QRectF m_box;
    const MapPainter &m_painter;
    MapScene *m_scene;
    bool m_marked = false;
};
