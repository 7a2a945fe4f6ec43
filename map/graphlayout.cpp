// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a device graph out with Graphviz, in the shape it is to be shown in, and writes it in
// Graphviz's language.
#include "map/graphlayout.h"

#include <graphviz/gvc.h>

#include <QHash>
#include <QtMath>

#include <algorithm>
#include <numeric>

#include <mutex>

namespace {

std::mutex graphviz;

// Up to this many edges and nodes a map is ranked by "dot", each label a node of the layout;
// beyond, ranks grow into long strips and dot's time faster than the edges.
const int rankedEdgesUpTo = 40;
const int rankedNodesUpTo = 30;
// A spread map's room between boxes while neato places them, in points.
const double spreadGap = 14;
// The room between the rows and columns they end in, for arrows and a few labels, at 60
// devices and more.
const QSizeF gridGap(22, 26);

// Graphviz's remarks ("426 out of 1000 exterior labels positioned") are not for users.
int silence(char *)
{
    return 0;
}

// One context for the life of the process: making one loads Graphviz's plugins.
GVC_t *context()
{
    static GVC_t *const created = [] {
        agseterrf(silence);
        return gvContext();
    }();
    return created;
}

void set(void *object, const char *name, const QByteArray &value)
{
    agsafeset(object, const_cast<char *>(name), const_cast<char *>(value.constData()), const_cast<char *>(""));
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

// Writing into a byte array: the channel agwrite() hands back is the array.
int putString(void *channel, const char *text)
{
    static_cast<QByteArray *>(channel)->append(text);
    return 1;
}

int flushNothing(void *)
{
    return 0;
}

class Graph
{
public:
    explicit Graph(Agdisc_t *discipline = nullptr)
        : m_graph(agopen(const_cast<char *>("mapa"), Agdirected, discipline))
    {
    }
    ~Graph() { agclose(m_graph); }
    Agraph_t *get() const { return m_graph; }

    // Nodes n0, n1… and edges e0, e1… in the graph's order.
    void build(const DeviceGraph &source, QVector<Agnode_t *> *nodes, QVector<Agedge_t *> *edges)
    {
        for (int i = 0; i < source.nodes().size(); ++i)
            nodes->append(agnode(m_graph, QByteArray("n" + QByteArray::number(i)).data(), 1));
        for (int i = 0; i < source.edges().size(); ++i) {
            const DeviceGraph::Edge &edge = source.edges().at(i);
            edges->append(agedge(m_graph, nodes->at(edge.from), nodes->at(edge.to),
                                 QByteArray("e" + QByteArray::number(i)).data(), 1));
        }
    }

private:
    Agraph_t *m_graph;
};



// Boxes of the measured sizes, empty: the caller draws what is in them.
void sizeBoxes(const QVector<Agnode_t *> &nodes, const GraphLayout::Sizes &sizes)
{
    for (int i = 0; i < nodes.size(); ++i) {
        set(nodes[i], "shape", "box");
        set(nodes[i], "fixedsize", "true");
        set(nodes[i], "label", "");
        set(nodes[i], "width", number(sizes.nodes.value(i).width() / 72.0));
        set(nodes[i], "height", number(sizes.nodes.value(i).height() / 72.0));
    }
}

QRectF boxAt(const QPointF &centre, const QSizeF &size)
{
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// What "dot" makes of a small map: ranks in the direction that suits the shape, each label a
// node of the layout, so no label covers another.
bool rankedLayout(const DeviceGraph &graph, const GraphLayout::Sizes &sizes, double aspect, MapLayout *result)
{
    Graph g;
    // Senders before their receivers: left to right, or downwards where it is to be shown in
    // something taller than wide.
    set(g.get(), "rankdir", aspect > 0 && aspect < 1 ? "TB" : "LR");
    set(g.get(), "nodesep", "0.25");
    set(g.get(), "ranksep", "0.55");
    QVector<Agnode_t *> nodes;
    QVector<Agedge_t *> edges;
    g.build(graph, &nodes, &edges);
    sizeBoxes(nodes, sizes);
    for (int i = 0; i < edges.size(); ++i) {
        // An empty table of the label's exact size: the layout leaves room for it and says
        // where it goes; the label itself is drawn by the caller.
        const QSizeF label = sizes.labels.value(i);
        const QByteArray table = "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" FIXEDSIZE=\"TRUE\" WIDTH=\""
            + QByteArray::number(qCeil(label.width())) + "\" HEIGHT=\"" + QByteArray::number(qCeil(label.height()))
            + "\"><TR><TD></TD></TR></TABLE>";
        agsafeset(edges[i], const_cast<char *>("label"), agstrdup_html(g.get(), const_cast<char *>(table.constData())),
                  const_cast<char *>(""));
    }
    if (gvLayout(context(), g.get(), "dot") != 0)
        return false;
    const boxf box = GD_bb(g.get());
    // Graphviz's y grows upwards.
    const auto point = [&box](pointf p) { return QPointF(p.x - box.LL.x, box.UR.y - p.y); };
    MapLayout laid;
    laid.bounds = QRectF(0, 0, box.UR.x - box.LL.x, box.UR.y - box.LL.y);
    for (Agnode_t *node : qAsConst(nodes)) {
        laid.nodes.append(boxAt(point(ND_coord(node)), QSizeF(ND_width(node) * 72.0, ND_height(node) * 72.0)));
    }
    for (Agedge_t *edge : qAsConst(edges)) {
        MapLayout::Edge drawn;
        const splines *curves = ED_spl(edge);
        if (curves && curves->size > 0) {
            const bezier &curve = curves->list[0];
            for (int i = 0; i < curve.size; ++i)
                drawn.path.append(point(curve.list[i]));
            drawn.arrow = curve.eflag != 0;
            if (drawn.arrow)
                drawn.arrowTip = point(curve.ep);
        }
        const textlabel_t *label = ED_label(edge);
        if (label && label->set)
            drawn.label = boxAt(point(label->pos), QSizeF(label->dimen.x, label->dimen.y));
        laid.edges.append(drawn);
    }
    gvFreeLayout(context(), g.get());
    *result = laid;
    return true;
}

// Where "neato" puts the boxes of a larger map, by node index, the boxes kept apart.
bool spreadCentres(const DeviceGraph &graph, const GraphLayout::Sizes &sizes, QVector<QPointF> *centres)
{
    Graph g;
    set(g.get(), "overlap", "prism");
    set(g.get(), "sep", "+" + number(spreadGap));
    // Only the boxes' places are used: straight edges are the cheapest Graphviz makes.
    set(g.get(), "splines", "false");
    set(g.get(), "pack", "true");
    // A fixed start, so that the same text gives the same map every time.
    set(g.get(), "start", "regular");
    QVector<Agnode_t *> nodes;
    QVector<Agedge_t *> edges;
    g.build(graph, &nodes, &edges);
    sizeBoxes(nodes, sizes);
    if (gvLayout(context(), g.get(), "neato") != 0)
        return false;
    for (Agnode_t *node : qAsConst(nodes))
        centres->append(QPointF(ND_coord(node).x, -ND_coord(node).y));
    gvFreeLayout(context(), g.get());
    return true;
}

QRectF boundsOf(const QVector<QPointF> &centres, const QVector<QSizeF> &sizes)
{
    QRectF bounds;
    for (int i = 0; i < centres.size(); ++i)
        bounds |= boxAt(centres.at(i), sizes.value(i));
    return bounds;
}

// Moves the boxes apart along one axis until the map has the aspect asked for; moving apart
// never makes boxes overlap.
void stretch(QVector<QPointF> *centres, const QVector<QSizeF> &sizes, double aspect)
{
    for (int round = 0; round < 3; ++round) {
        const QRectF bounds = boundsOf(*centres, sizes);
        if (bounds.isEmpty())
            return;
        double left = centres->first().x(), right = left, top = centres->first().y(), bottom = top;
        for (const QPointF &c : qAsConst(*centres)) {
            left = qMin(left, c.x());
            right = qMax(right, c.x());
            top = qMin(top, c.y());
            bottom = qMax(bottom, c.y());
        }
        const double now = bounds.width() / bounds.height();
        if (qAbs(now - aspect) < 0.02 * aspect)
            return;
        const bool wider = now < aspect;
        const double span = wider ? right - left : bottom - top;
        if (span <= 0)
            return;
        const double missing = wider ? aspect * bounds.height() - bounds.width() : bounds.width() / aspect - bounds.height();
        const double factor = 1 + missing / span;
        const QPointF middle((left + right) / 2, (top + bottom) / 2);
        for (QPointF &c : *centres) {
            if (wider)
                c.setX(middle.x() + (c.x() - middle.x()) * factor);
            else
                c.setY(middle.y() + (c.y() - middle.y()) * factor);
        }
    }
}

// The boxes in rows and columns, as many columns as make the best use of the shape asked
// for: what neato put near each other stays near, in far less room than neato leaves (its
// spread map of 60 devices shrinks to unreadable labels in the window's dock).
void arrangeInRows(QVector<QPointF> *centres, const QVector<QSizeF> &sizes, double aspect)
{
    const int count = int(centres->size());
    if (count == 0)
        return;
    QSizeF cell;
    for (int i = 0; i < count; ++i)
        cell = cell.expandedTo(sizes.value(i));
    // Smaller maps have the room to spare: up to twice the gap, for their labels.
    const double roomier = qBound(1.0, qSqrt(60.0 / count), 2.0);
    cell += gridGap * roomier;
    int columns = 1;
    double best = 1e18;
    for (int c = 1; c <= count; ++c) {
        const int rows = (count + c - 1) / c;
        // The height of the frame of that aspect that holds the grid.
        const double frame = qMax((c * cell.width()) / aspect, rows * cell.height());
        if (frame < best - 1e-6) {
            best = frame;
            columns = c;
        }
    }
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    const auto byRow = [&](int a, int b) {
        const QPointF &p = centres->at(a), &q = centres->at(b);
        return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
    };
    std::stable_sort(order.begin(), order.end(), byRow);
    for (int start = 0; start < count; start += columns) {
        const auto rowEnd = order.begin() + qMin(count, start + columns);
        std::stable_sort(order.begin() + start, rowEnd, [&](int a, int b) { return centres->at(a).x() < centres->at(b).x(); });
    }
    QVector<QPointF> placed(count);
    for (int k = 0; k < count; ++k)
        placed[order.at(k)] = QPointF((k % columns + 0.5) * cell.width(), (k / columns + 0.5) * cell.height());
    *centres = placed;
}

// Where the line from a box's centre in a direction leaves the box.
double exitDistance(const QSizeF &size, const QPointF &direction)
{
    const double across = qAbs(direction.x()) > 1e-9 ? size.width() / 2 / qAbs(direction.x()) : 1e9;
    const double down = qAbs(direction.y()) > 1e-9 ? size.height() / 2 / qAbs(direction.y()) : 1e9;
    return qMin(across, down);
}

// A curve from box to box, bowed to its right by a share of its length so that the two
// edges of a pair that sends both ways lie apart; a loop on the box's right for a device
// sending to itself.
MapLayout::Edge curveBetween(const QRectF &from, const QRectF &to, double bowShare)
{
    const double arrowLength = 7;
    MapLayout::Edge drawn;
    drawn.arrow = true;
    if (from == to) {
        const QPointF start(from.right() - 6, from.top());
        drawn.path = {start, start + QPointF(26, -22), QPointF(from.right() + 28, from.bottom() + 10),
                      QPointF(from.right() - 4, from.bottom() + arrowLength)};
        drawn.arrowTip = QPointF(from.right() - 6, from.bottom());
        return drawn;
    }
    QPointF along = to.center() - from.center();
    const double length = qSqrt(QPointF::dotProduct(along, along));
    along /= length;
    const QPointF start = from.center() + along * (exitDistance(from.size(), along) + 1);
    const QPointF tip = to.center() - along * (exitDistance(to.size(), along) + 1);
    const QPointF end = tip - along * arrowLength;
    const QPointF right(-along.y(), along.x());
    const QPointF bow = right * (bowShare * qSqrt(QPointF::dotProduct(end - start, end - start)));
    drawn.path = {start, start + (end - start) / 3 + bow, start + (end - start) * 2 / 3 + bow, end};
    drawn.arrowTip = tip;
    return drawn;
}

// Each label at the middle of its curve, unless it would cover a box or a label placed
// before it.
void placeLabels(QVector<MapLayout::Edge> *edges, const QVector<QSizeF> &labels, const QVector<QRectF> &boxes)
{
    QVector<QRectF> taken = boxes;
    for (int i = 0; i < edges->size(); ++i) {
        MapLayout::Edge &edge = (*edges)[i];
        const QVector<QPointF> &p = edge.path;
        const QPointF middle = (p.at(0) + 3 * p.at(1) + 3 * p.at(2) + p.at(3)) / 8;
        const QRectF label = boxAt(middle, labels.value(i));
        if (label.isEmpty() || std::any_of(taken.cbegin(), taken.cend(), [&](const QRectF &r) { return r.intersects(label); }))
            continue;
        edge.label = label;
        taken.append(label);
    }
}

// The point at t (0 to 1) of a one-piece cubic curve.
QPointF pointOn(const QVector<QPointF> &p, double t)
{
    const double u = 1 - t;
    return u * u * u * p.at(0) + 3 * u * u * t * p.at(1) + 3 * u * t * t * p.at(2) + t * t * t * p.at(3);
}

// Where a curve goes, closer than its control points say: a bowed edge along the map's
// border would otherwise widen the map.
QRectF curveBounds(const MapLayout::Edge &edge)
{
    QRectF bounds(edge.arrowTip, QSizeF(0.01, 0.01));
    for (int step = 0; step <= 8; ++step)
        bounds |= QRectF(pointOn(edge.path, step / 8.0), QSizeF(0.01, 0.01));
    return bounds.adjusted(-2, -2, 2, 2);
}

// The boxes in buckets as large as the largest box, for asking which box a point is in.
class BoxIndex
{
public:
    explicit BoxIndex(const QVector<QRectF> &boxes) : m_boxes(boxes)
    {
        for (const QRectF &box : boxes)
            m_bucket = m_bucket.expandedTo(box.size());
        m_bucket = m_bucket.expandedTo(QSizeF(1, 1));
        for (int i = 0; i < boxes.size(); ++i) {
            const QRectF &box = boxes.at(i);
            for (int x = column(box.left()); x <= column(box.right()); ++x) {
                for (int y = row(box.top()); y <= row(box.bottom()); ++y)
                    m_buckets[key(x, y)].append(i);
            }
        }
    }

    // How many points along a curve lie in boxes other than its two ends'.
    int crossings(const QVector<QPointF> &curve, int from, int to) const
    {
        int count = 0;
        for (int step = 1; step < 10; ++step) {
            const QPointF at = pointOn(curve, step / 10.0);
            for (int box : m_buckets.value(key(column(at.x()), row(at.y())))) {
                if (box != from && box != to && m_boxes.at(box).contains(at))
                    ++count;
            }
        }
        return count;
    }

private:
    int column(double x) const { return qFloor(x / m_bucket.width()); }
    int row(double y) const { return qFloor(y / m_bucket.height()); }
    static quint64 key(int x, int y) { return quint64(quint32(x)) << 32 | quint32(y); }

    const QVector<QRectF> &m_boxes;
    QSizeF m_bucket;
    QHash<quint64, QVector<int>> m_buckets;
};

// The curve from box to box that passes over the fewest other boxes, the least bowed of
// equals: an edge drawn under a box it does not reach would seem to end there. Only the
// least bowed may leave the area of the boxes, which would change the map's shape.
MapLayout::Edge clearestCurve(const BoxIndex &index, const QVector<QRectF> &boxes, const QRectF &area, int from, int to)
{
    MapLayout::Edge best;
    int fewest = -1;
    for (double bowShare : {0.1, 0.22, 0.35}) {
        const MapLayout::Edge curve = curveBetween(boxes.at(from), boxes.at(to), bowShare);
        if (fewest >= 0 && !area.contains(curveBounds(curve)))
            continue;
        const int crossed = from == to ? 0 : index.crossings(curve.path, from, to);
        if (fewest < 0 || crossed < fewest) {
            best = curve;
            fewest = crossed;
        }
        if (fewest == 0)
            break;
    }
    return best;
}

bool spreadLayout(const DeviceGraph &graph, const GraphLayout::Sizes &sizes, double aspect, MapLayout *result)
{
    QVector<QPointF> centres;
    if (!spreadCentres(graph, sizes, &centres))
        return false;
    const QRectF natural = boundsOf(centres, sizes.nodes);
    const double wanted = qBound(1 / GraphLayout::longestAspect,
                                 aspect > 0 ? aspect : natural.width() / qMax(1.0, natural.height()),
                                 GraphLayout::longestAspect);
    arrangeInRows(&centres, sizes.nodes, wanted);
    stretch(&centres, sizes.nodes, wanted);
    MapLayout laid;
    for (int i = 0; i < centres.size(); ++i)
        laid.nodes.append(boxAt(centres.at(i), sizes.nodes.value(i)));
    const BoxIndex index(laid.nodes);
    const QRectF area = boundsOf(centres, sizes.nodes);
    for (const DeviceGraph::Edge &edge : graph.edges())
        laid.edges.append(clearestCurve(index, laid.nodes, area, edge.from, edge.to));
    placeLabels(&laid.edges, sizes.labels, laid.nodes);
    QRectF bounds = boundsOf(centres, sizes.nodes);
    for (const MapLayout::Edge &edge : qAsConst(laid.edges))
        bounds |= curveBounds(edge);
    // From (0, 0), as dot's maps are.
    const QPointF shift = -bounds.topLeft();
    for (QRectF &box : laid.nodes)
        box.translate(shift);
    for (MapLayout::Edge &edge : laid.edges) {
        for (QPointF &point : edge.path)
            point += shift;
        edge.arrowTip += shift;
        if (!edge.label.isEmpty())
            edge.label.translate(shift);
    }
    laid.bounds = QRectF(QPointF(0, 0), bounds.size());
    *result = laid;
    return true;
}

double aspectOf(const MapLayout &layout)
{
    return layout.bounds.width() / qMax(1.0, layout.bounds.height());
}

} // namespace

bool GraphLayout::drawable(const DeviceGraph &graph)
{
    const int edges = int(graph.edges().size());
    return edges <= mostEdgesDrawn && (edges <= edgesAlwaysDrawn || edges <= edgesPerDevice * graph.nodes().size());
}

QString GraphLayout::tooDense(const DeviceGraph &graph)
{
    return tooManyEdges(graph) + QString::fromUtf8(": se muestran en la tabla.");
}

QString GraphLayout::tooManyEdges(const DeviceGraph &graph)
{
    return QString::fromUtf8("%1 enlaces entre %2 dispositivos son demasiados para dibujarlos con claridad")
        .arg(graph.edges().size())
        .arg(graph.nodes().size());
}

bool GraphLayout::layout(const DeviceGraph &graph, const Sizes &sizes, MapLayout *result, QString *error, double aspect)
{
    std::lock_guard<std::mutex> lock(graphviz);
    if (!drawable(graph)) {
        *error = tooDense(graph);
        return false;
    }
    if (graph.edges().size() <= rankedEdgesUpTo && graph.nodes().size() <= rankedNodesUpTo) {
        // Ranked the other way when the way that suits the shape gives too long a strip: a
        // chain of a few devices reads better down than spread, where long labels of short
        // edges ("t1 ×2000") find no room.
        const double across = aspect > 0 && aspect < 1 ? 2.0 : 0.5;
        for (const double asked : {aspect, across}) {
            if (!rankedLayout(graph, sizes, asked, result)) {
                *error = QStringLiteral("Graphviz no pudo ordenar el mapa (¿falta su módulo «dot»?)");
                return false;
            }
            const double shape = aspectOf(*result);
            if (shape <= longestAspect && shape >= 1 / longestAspect)
                return true;
        }
    }
    if (!spreadLayout(graph, sizes, aspect, result)) {
        *error = QStringLiteral("Graphviz no pudo ordenar el mapa (¿falta su módulo «neato»?)");
        return false;
    }
    return true;
}

QByteArray GraphLayout::dot(const DeviceGraph &graph)
{
    std::lock_guard<std::mutex> lock(graphviz);
    Agiodisc_t io = {AgIoDisc.afread, putString, flushNothing};
    Agdisc_t discipline = {&AgMemDisc, &AgIdDisc, &io};
    Graph g(&discipline);
    set(g.get(), "rankdir", "LR");
    QVector<Agnode_t *> nodes;
    QVector<Agedge_t *> edges;
    g.build(graph, &nodes, &edges);
    for (int i = 0; i < nodes.size(); ++i) {
        const DeviceGraph::Node &node = graph.nodes().at(i);
        set(nodes[i], "label", node.label.toUtf8());
        set(nodes[i], "shape", node.kind == DeviceGraph::Node::Kind::Range ? "box" : "ellipse");
        if (node.programmed)
            set(nodes[i], "style", "filled");
        if (node.invalid)
            set(nodes[i], "color", "red");
    }
    for (int i = 0; i < edges.size(); ++i) {
        const DeviceGraph::Edge &edge = graph.edges().at(i);
        set(edges[i], "label", edge.label.toUtf8());
        if (edge.warning) {
            set(edges[i], "style", "dashed");
            set(edges[i], "color", "orange");
        }
    }
    QByteArray text;
    agwrite(g.get(), &text);
    return text;
}
