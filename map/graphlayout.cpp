// SPDX-License-Identifier: GPL-3.0-or-later
// Lays a device graph out with Graphviz's "dot", and writes it in Graphviz's language.
#include "graphlayout.h"

#include <graphviz/gvc.h>

#include <QtMath>

#include <mutex>

namespace {

std::mutex graphviz;

// Up to this many edges each label is a node of the layout, which keeps every label clear of
// the others; the layout's time grows faster than the edges, so a larger map places its
// labels after the layout, beside their edges, in a fraction of the time.
const int labelNodesUpTo = 400;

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

} // namespace

bool GraphLayout::layout(const DeviceGraph &graph, const Sizes &sizes, MapLayout *result, QString *error)
{
    std::lock_guard<std::mutex> lock(graphviz);
    Graph g;
    // Flows from left to right: senders before their receivers.
    set(g.get(), "rankdir", "LR");
    set(g.get(), "nodesep", "0.25");
    set(g.get(), "ranksep", "0.55");
    // Fewer rounds of untangling than Graphviz's default: the same picture on small maps,
    // twice as fast on large ones.
    set(g.get(), "mclimit", "0.3");
    set(g.get(), "nslimit", "2");
    set(g.get(), "nslimit1", "2");
    set(g.get(), "remincross", "false");
    const bool labelNodes = graph.edges().size() <= labelNodesUpTo;
    // Placed after the layout, a label that would cover another is left out rather than
    // drawn illegibly; hovering its edge still shows its rule.
    if (!labelNodes)
        set(g.get(), "forcelabels", "false");
    QVector<Agnode_t *> nodes;
    QVector<Agedge_t *> edges;
    g.build(graph, &nodes, &edges);
    for (int i = 0; i < nodes.size(); ++i) {
        set(nodes[i], "shape", "box");
        set(nodes[i], "fixedsize", "true");
        set(nodes[i], "label", "");
        set(nodes[i], "width", number(sizes.nodes.value(i).width() / 72.0));
        set(nodes[i], "height", number(sizes.nodes.value(i).height() / 72.0));
    }
    for (int i = 0; i < edges.size(); ++i) {
        // An empty table of the label's exact size: the layout leaves room for it and says
        // where it goes; the label itself is drawn by the caller.
        const QSizeF label = sizes.labels.value(i);
        const QByteArray table = "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" FIXEDSIZE=\"TRUE\" WIDTH=\""
            + QByteArray::number(qCeil(label.width())) + "\" HEIGHT=\"" + QByteArray::number(qCeil(label.height()))
            + "\"><TR><TD></TD></TR></TABLE>";
        agsafeset(edges[i], const_cast<char *>(labelNodes ? "label" : "xlabel"),
                  agstrdup_html(g.get(), const_cast<char *>(table.constData())), const_cast<char *>(""));
    }
    if (gvLayout(context(), g.get(), "dot") != 0) {
        *error = QStringLiteral("Graphviz no pudo ordenar el mapa (¿falta su módulo «dot»?)");
        return false;
    }
    const boxf box = GD_bb(g.get());
    // Graphviz's y grows upwards.
    const auto point = [&box](pointf p) { return QPointF(p.x - box.LL.x, box.UR.y - p.y); };
    MapLayout laid;
    laid.bounds = QRectF(0, 0, box.UR.x - box.LL.x, box.UR.y - box.LL.y);
    for (Agnode_t *node : qAsConst(nodes)) {
        const QSizeF size(ND_width(node) * 72.0, ND_height(node) * 72.0);
        const QPointF centre = point(ND_coord(node));
        laid.nodes.append(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));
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
        const textlabel_t *label = labelNodes ? ED_label(edge) : ED_xlabel(edge);
        if (label && label->set) {
            const QPointF centre = point(label->pos);
            drawn.label = QRectF(centre - QPointF(label->dimen.x / 2, label->dimen.y / 2),
                                 QSizeF(label->dimen.x, label->dimen.y));
        }
        laid.edges.append(drawn);
    }
    gvFreeLayout(context(), g.get());
    *result = laid;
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
