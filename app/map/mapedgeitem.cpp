// SPDX-License-Identifier: GPL-3.0-or-later
// A flow between two boxes on the map's scene.
#include "app/map/mapedgeitem.h"

#include "map/mappainter.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

namespace {

// Edge labels are 11 px high: below this scale they are not drawn.
const double smallestReadableLabel = 0.6;

} // namespace

MapEdgeItem::MapEdgeItem(const DeviceGraph::Edge &edge, const MapLayout::Edge &laid, const MapPainter &painter,
                         const QString &tip)
    : m_edge(edge), m_laid(laid), m_painter(painter)
{
    setToolTip(tip);
    QRectF bounds = laid.label;
    for (const QPointF &point : laid.path)
        bounds |= QRectF(point, QSizeF(0.01, 0.01));
    if (laid.arrow)
        bounds |= QRectF(laid.arrowTip, QSizeF(0.01, 0.01));
    m_bounds = bounds.adjusted(-6, -6, 6, 6);
}

// Made only when the pointer asks, not for each of a thousand edges at every new map.
QPainterPath MapEdgeItem::shape() const
{
    if (m_shape.isEmpty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(8);
        m_shape = stroker.createStroke(MapPainter::pathOf(m_laid));
        m_shape.addRect(m_laid.label);
    }
    return m_shape;
}

void MapEdgeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // A label shrunk past reading is only noise over the arrows: hovering tells it.
    if (option->levelOfDetailFromTransform(painter->worldTransform()) >= smallestReadableLabel) {
        m_painter.paintEdge(*painter, m_edge, m_laid);
        return;
    }
    MapLayout::Edge unlabelled = m_laid;
    unlabelled.label = QRectF();
    m_painter.paintEdge(*painter, m_edge, unlabelled);
}
