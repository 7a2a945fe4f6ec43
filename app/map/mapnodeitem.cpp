// SPDX-License-Identifier: GPL-3.0-or-later
// A device or range box on the map's scene.
#include "app/map/mapnodeitem.h"

#include "app/map/mapscene.h"
#include "map/mappainter.h"

#include <QCursor>

MapNodeItem::MapNodeItem(const DeviceGraph::Node &node, const QRectF &box, const MapPainter &painter, MapScene *scene)
    : m_node(node), m_box(box), m_painter(painter), m_scene(scene)
{
    setAcceptHoverEvents(true);
    // A node with no rule line keeps the ordinary pointer, matching mousePressEvent, which emits
    // nothing for it.
    if (node.firstLine > 0)
        setCursor(Qt::PointingHandCursor);
    // Edges stay at the default depth of 0, so boxes are painted over the curves and get the
    // pointer first where both overlap.
    setZValue(1);
}

void MapNodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_painter.paintNode(*painter, m_node, m_box, m_marked);
}

void MapNodeItem::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void MapNodeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Whichever button is pressed, the rule line is announced.
    if (m_node.firstLine > 0)
        emit m_scene->deviceChosen(m_node.firstLine);
    QGraphicsItem::mousePressEvent(event);
}
