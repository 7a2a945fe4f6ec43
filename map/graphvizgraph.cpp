// SPDX-License-Identifier: GPL-3.0-or-later
// A device graph handed to Graphviz: its attributes set, laid out by one of Graphviz's
// engines and read back, or written in Graphviz's text language.
#include "map/graphvizgraph.h"

#include <graphviz/gvc.h>

namespace {

std::mutex graphviz;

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

QPointF pointOf(pointf p)
{
    return QPointF(p.x, p.y);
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

// Graphviz's own memory and names, and writing into a byte array; reading as Graphviz does.
Agdisc_t *writingIntoBytes()
{
    static Agiodisc_t io = {AgIoDisc.afread, putString, flushNothing};
    static Agdisc_t discipline = {&AgMemDisc, &AgIdDisc, &io};
    return &discipline;
}

} // namespace

struct GraphvizGraph::Parts
{
    Agraph_t *graph = nullptr;
    QVector<Agnode_t *> nodes;
    QVector<Agedge_t *> edges;
};

GraphvizGraph::GraphvizGraph(const DeviceGraph &source) : m_lock(graphviz), m_parts(std::make_unique<Parts>())
{
    context();
    // The discipline only matters to agwrite(): every graph can write itself.
    m_parts->graph = agopen(const_cast<char *>("mapa"), Agdirected, writingIntoBytes());
    for (int i = 0; i < source.nodes().size(); ++i)
        m_parts->nodes.append(agnode(m_parts->graph, QByteArray("n" + QByteArray::number(i)).data(), 1));
    for (int i = 0; i < source.edges().size(); ++i) {
        const DeviceGraph::Edge &edge = source.edges().at(i);
        m_parts->edges.append(agedge(m_parts->graph, m_parts->nodes.at(edge.from), m_parts->nodes.at(edge.to),
                                     QByteArray("e" + QByteArray::number(i)).data(), 1));
    }
}

GraphvizGraph::~GraphvizGraph()
{
    if (m_laidOut)
        gvFreeLayout(context(), m_parts->graph);
    agclose(m_parts->graph);
}

void GraphvizGraph::setGraph(const char *name, const QByteArray &value)
{
    set(m_parts->graph, name, value);
}

void GraphvizGraph::setNode(int node, const char *name, const QByteArray &value)
{
    set(m_parts->nodes.at(node), name, value);
}

void GraphvizGraph::setEdge(int edge, const char *name, const QByteArray &value)
{
    set(m_parts->edges.at(edge), name, value);
}

void GraphvizGraph::setEmptyBoxes(const QVector<QSizeF> &sizes)
{
    for (int i = 0; i < m_parts->nodes.size(); ++i) {
        setNode(i, "shape", "box");
        setNode(i, "fixedsize", "true");
        setNode(i, "label", "");
        setNode(i, "width", number(sizes.value(i).width() / 72.0));
        setNode(i, "height", number(sizes.value(i).height() / 72.0));
    }
}

void GraphvizGraph::setEdgeTable(int edge, const QByteArray &table)
{
    agsafeset(m_parts->edges.at(edge), const_cast<char *>("label"),
              agstrdup_html(m_parts->graph, const_cast<char *>(table.constData())), const_cast<char *>(""));
}

bool GraphvizGraph::layOut(const char *engine)
{
    if (gvLayout(context(), m_parts->graph, engine) != 0)
        return false;
    m_laidOut = true;
    return true;
}

QRectF GraphvizGraph::bounds() const
{
    const boxf drawn = GD_bb(m_parts->graph);
    return QRectF(pointOf(drawn.LL), pointOf(drawn.UR));
}

QPointF GraphvizGraph::nodeCentre(int node) const
{
    return pointOf(ND_coord(m_parts->nodes.at(node)));
}

QSizeF GraphvizGraph::nodeSize(int node) const
{
    Agnode_t *const n = m_parts->nodes.at(node);
    return QSizeF(ND_width(n) * 72.0, ND_height(n) * 72.0);
}

GraphvizGraph::Curve GraphvizGraph::edgeCurve(int edge) const
{
    Curve curve;
    const splines *curves = ED_spl(m_parts->edges.at(edge));
    if (!curves || curves->size <= 0)
        return curve;
    const bezier &first = curves->list[0];
    for (int i = 0; i < first.size; ++i)
        curve.path.append(pointOf(first.list[i]));
    curve.arrow = first.eflag != 0;
    if (curve.arrow)
        curve.arrowTip = pointOf(first.ep);
    return curve;
}

bool GraphvizGraph::edgeLabel(int edge, QPointF *centre, QSizeF *size) const
{
    const textlabel_t *label = ED_label(m_parts->edges.at(edge));
    if (!label || !label->set)
        return false;
    *centre = pointOf(label->pos);
    *size = QSizeF(label->dimen.x, label->dimen.y);
    return true;
}

QByteArray GraphvizGraph::text() const
{
    QByteArray text;
    agwrite(m_parts->graph, &text);
    return text;
}

QByteArray GraphvizGraph::number(double value)
{
    return QByteArray::number(value, 'f', 3);
}
