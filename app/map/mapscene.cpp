// SPDX-License-Identifier: GPL-3.0-or-later
// What the map shows, as items of a scene.
#include "app/map/mapscene.h"

#include "app/map/mapedgeitem.h"
#include "app/map/mapnodeitem.h"
#include "upload/deviceaddress.h"

namespace {

// Greyed when the text no longer verifies, dimmed when away from the device followed.
const double staleOpacity = 0.35;
const double dimmedOpacity = 0.2;

} // namespace

MapScene::MapScene(QObject *parent) : QGraphicsScene(parent), m_painter(std::make_unique<MapPainter>()) {}

MapScene::~MapScene()
{
    // The items draw with the painter: they go before it does.
    removeItems();
}

// The stale flag, the marked device and the network prefix carry over to the new map. The mark is
// kept as a device ID, not a node index, so it still finds its device after the nodes are
// renumbered.
void MapScene::showMap(const DeviceGraph &graph, const MapLayout &layout)
{
    m_graph = graph;
    m_layout = layout;
    rebuild();
}

void MapScene::setLook(const QPalette &palette, const QFont &font)
{
    // Items hold a reference to the current painter, so they must be gone before it is replaced.
    // The rebuild then makes new ones bound to the new painter.
    removeItems();
    m_painter = std::make_unique<MapPainter>(palette, font);
    rebuild();
}

void MapScene::setNetwork(const QString &prefix)
{
    if (prefix == m_network)
        return;
    m_network = prefix;
    rebuild();
}

void MapScene::removeItems()
{
    // The lists only borrow their pointers: clear() deletes the items, so the lists are emptied
    // first and never hold dangling ones.
    m_nodeItems.clear();
    m_edgeItems.clear();
    clear();
}

void MapScene::rebuild()
{
    removeItems();
    // One index serves the graph, the layout and the item list. Stopping at the shorter side means
    // an empty layout gives no items, even with a full graph.
    for (int i = 0; i < m_graph.edges().size() && i < m_layout.edges.size(); ++i) {
        const DeviceGraph::Edge &edge = m_graph.edges().at(i);
        auto *item = new MapEdgeItem(edge, m_layout.edges.at(i), *m_painter,
                                     DeviceGraph::describe(edge, m_graph.nodes()));
        m_edgeItems.append(item);
        addItem(item);
    }
    for (int i = 0; i < m_graph.nodes().size() && i < m_layout.nodes.size(); ++i) {
        const DeviceGraph::Node &node = m_graph.nodes().at(i);
        auto *item = new MapNodeItem(node, m_layout.nodes.at(i), *m_painter, this);
        item->setToolTip(deviceTip(node));
        m_nodeItems.append(item);
        addItem(item);
    }
    // Set explicitly because Qt's automatic scene rectangle only grows, and would keep the extent
    // of a larger earlier map.
    const double margin = MapPainter::margin;
    setSceneRect(m_layout.bounds.adjusted(-margin, -margin, margin, margin));
    // Fresh items start opaque and unmarked, so the current state is applied again.
    emphasise();
}

QString MapScene::deviceTip(const DeviceGraph::Node &node) const
{
    if (node.kind != DeviceGraph::Node::Kind::Device)
        return QString::fromUtf8("Dispositivos %1").arg(node.label);
    QString tip = DeviceAddress::marked(m_network.isEmpty() ? QStringLiteral("Dispositivo %1").arg(node.id)
                                                            : DeviceAddress::of(m_network, node.id),
                                        node.id);
    if (!node.actions.isEmpty())
        tip += QString::fromUtf8("\nacciones: ") + node.actions.join(QStringLiteral(", "));
    const QString records = m_graph.recordsOf(node.id);
    tip += records.isEmpty() ? QString::fromUtf8("\nsolo destino: no recibe ninguna subida")
                             : QLatin1Char('\n') + records;
    return tip;
}

// Greyed when stale; else the device followed, its edges and its neighbours at full
// strength and the rest dimmed.
void MapScene::emphasise()
{
    // This is a node index, negative when the device is not on the map, and then nothing is
    // dimmed. With edges 0→1 and 1→2 and node 0 marked, nodes 0 and 1 and the first edge stay at
    // 1.0, while node 2 and the second edge drop to 0.2.
    const int marked = m_graph.nodeOf(m_marked);
    QVector<bool> near(m_nodeItems.size(), marked < 0);
    if (marked >= 0 && marked < near.size())
        near[marked] = true;
    // Edges go first, since this pass collects the neighbours that the node pass reads.
    for (int i = 0; i < m_edgeItems.size(); ++i) {
        const DeviceGraph::Edge &edge = m_graph.edges().at(i);
        const bool touches = marked < 0 || edge.from == marked || edge.to == marked;
        if (touches && marked >= 0) {
            near[edge.from] = true;
            near[edge.to] = true;
        }
        m_edgeItems[i]->setOpacity(m_stale ? staleOpacity : touches ? 1.0 : dimmedOpacity);
    }
    for (int i = 0; i < m_nodeItems.size(); ++i) {
        m_nodeItems[i]->setOpacity(m_stale ? staleOpacity : near.at(i) ? 1.0 : dimmedOpacity);
        m_nodeItems[i]->setMarked(i == marked);
    }
}

void MapScene::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    emphasise();
}

void MapScene::markDevice(int id)
{
    if (id == m_marked)
        return;
    m_marked = id;
    emphasise();
}

QRectF MapScene::deviceRect(int id) const
{
    const int node = m_graph.nodeOf(id);
    if (node < 0 || node >= m_layout.nodes.size())
        return QRectF();
    return m_layout.nodes.at(node);
}

QRectF MapScene::boxHolding(int id) const
{
    QRectF box = deviceRect(id);
    // Ranges are tried only when the device has no box of its own, and the first match wins. The
    // ends may come in either order: a range from 12 to 9 holds 10.
    for (int i = 0; box.isNull() && i < m_graph.nodes().size() && i < m_layout.nodes.size(); ++i) {
        const DeviceGraph::Node &node = m_graph.nodes().at(i);
        if (node.kind == DeviceGraph::Node::Kind::Range && id >= qMin(node.id, node.last)
            && id <= qMax(node.id, node.last))
            box = m_layout.nodes.at(i);
    }
    return box;
}
