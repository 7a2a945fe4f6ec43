// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a laid-out device map in the program's colours, light or dark after a palette:
// in the window's scene, and into PNG and SVG files.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"
#include "map/mapsizes.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPalette>

class QPainter;

class MapPainter
{
public:
    // The space around the map in its images.
    static constexpr double margin = 16;

    explicit MapPainter(const QPalette &palette = QPalette(), const QFont &font = QFont());

    // The room each node and edge label takes, for the layout.
    MapSizes measure(const DeviceGraph &graph) const;

    // marked: drawn with a heavier border, as the device the user is at.
    void paintNode(QPainter &painter, const DeviceGraph::Node &node, const QRectF &box, bool marked = false) const;
    void paintEdge(QPainter &painter, const DeviceGraph::Edge &edge, const MapLayout::Edge &laid) const;
    // The whole map, its bounds moved to (margin, margin), over the background.
    void paint(QPainter &painter, const DeviceGraph &graph, const MapLayout &layout) const;

    static QPainterPath pathOf(const MapLayout::Edge &laid);
    static QSizeF imageSize(const MapLayout &layout);

    // The whole map as a PNG (at twice the size, for print) or an SVG file's bytes.
    QByteArray png(const DeviceGraph &graph, const MapLayout &layout) const;
    QByteArray svg(const DeviceGraph &graph, const MapLayout &layout, const QString &title) const;

    QColor background() const { return m_background; }
    QColor warning() const { return m_warning; }
    QColor flow() const { return m_send; }
    // The font of the labels under the IDs and on the edges.
    const QFont &smallFont() const { return m_smallFont; }

private:
    QColor edgeColour(const DeviceGraph::Edge &edge) const;

    bool m_dark;
    QFont m_idFont;
    QFont m_smallFont;
    QColor m_background;
    QColor m_text;
    QColor m_dim;
    QColor m_fill;
    QColor m_border;
    QColor m_rangeFill;
    QColor m_error;
    QColor m_errorFill;
    QColor m_warning;
    QColor m_send;
};
