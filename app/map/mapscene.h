// SPDX-License-Identifier: GPL-3.0-or-later
// What the map shows, as items of a scene: a box per device or range and a curve per flow,
// with their hover texts; greyed while the text does not verify, and the device the user is
// at standing out with its neighbours.
#pragma once

#include "map/devicegraph.h"
#include "map/maplayout.h"
#include "map/mappainter.h"

#include <QGraphicsScene>
#include <QVector>

#include <memory>

class MapEdgeItem;
class MapNodeItem;

// Every new map replaces all the items, those others added (the upload's badges) too.
class MapScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit MapScene(QObject *parent = nullptr);
    ~MapScene() override;

    // The graph laid out; an empty layout draws nothing.
    void showMap(const DeviceGraph &graph, const MapLayout &layout);
    const DeviceGraph &graph() const { return m_graph; }
    const MapLayout &layout() const { return m_layout; }
    // Draws in the colours of palette and the size of font from now on.
    void setLook(const QPalette &palette, const QFont &font);
    const MapPainter &painter() const { return *m_painter; }
    // The network prefix, for the addresses hovering a device shows.
    void setNetwork(const QString &prefix);

    void setStale(bool stale);
    bool isStale() const { return m_stale; }
    // The device a user is at and its neighbours stand out, the rest is dimmed; -1 dims
    // nothing.
    void markDevice(int id);
    int markedDevice() const { return m_marked; }

    // A device's box, or a null rectangle when the map has no such device.
    QRectF deviceRect(int id) const;
    // The box of a device or of the range that holds it, or a null rectangle.
    QRectF boxHolding(int id) const;

signals:
    // A device was clicked: the line of its first rule.
    void deviceChosen(int line);

private:
    void rebuild();
    void removeItems();
    void emphasise();
    QString deviceTip(const DeviceGraph::Node &node) const;

    std::unique_ptr<MapPainter> m_painter;
    DeviceGraph m_graph;
    MapLayout m_layout;
    QString m_network;
    bool m_stale = false;
    int m_marked = -1;
    QVector<MapNodeItem *> m_nodeItems; // by node index
    QVector<MapEdgeItem *> m_edgeItems; // by edge index
};
