// SPDX-License-Identifier: GPL-3.0-or-later
// The device map in the window: drawn from the rules as they are typed, laid out off the
// window's thread; devices answer a click and a hover, the wheel zooms and dragging pans.
#include "app/map/mapview.h"

#include "files/documentfile.h"
#include "files/outputguard.h"
#include "map/graphlayout.h"
#include "app/map/mapuploadbadges.h"
#include "language/ruleline.h"
#include "upload/deviceaddress.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

class NodeItem : public QGraphicsItem
{
public:
    NodeItem(const DeviceGraph::Node &node, const QRectF &box, const MapPainter &painter, MapView *view)
        : m_node(node), m_box(box), m_painter(painter), m_view(view)
    {
        setAcceptHoverEvents(true);
        if (node.firstLine > 0)
            setCursor(Qt::PointingHandCursor);
        setZValue(1);
    }
    QRectF boundingRect() const override { return m_box; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_painter.paintNode(*painter, m_node, m_box, m_marked);
    }
    void setMarked(bool marked)
    {
        if (marked != m_marked) {
            m_marked = marked;
            update();
        }
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (m_node.firstLine > 0)
            emit m_view->deviceChosen(m_node.firstLine);
        QGraphicsItem::mousePressEvent(event);
    }

private:
    DeviceGraph::Node m_node;
    QRectF m_box;
    const MapPainter &m_painter;
    MapView *m_view;
    bool m_marked = false;
};

// Edge labels are 11 px high: below this scale they are not drawn.
const double smallestReadableLabel = 0.6;

// Greyed when the text no longer verifies, dimmed when away from the device followed.
const double staleOpacity = 0.35;
const double dimmedOpacity = 0.2;

// The width over the height of a view, 0 when too small to lay a map out for.
double aspectOf(const QSize &room)
{
    return room.height() > 50 && room.width() > 50 ? double(room.width()) / room.height() : 0;
}

class EdgeItem : public QGraphicsItem
{
public:
    EdgeItem(const DeviceGraph::Edge &edge, const MapLayout::Edge &laid, const MapPainter &painter, const QString &tip)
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
    QRectF boundingRect() const override { return m_bounds; }
    // Easy to point at: a band around the curve, and the label. Made only when the pointer
    // asks, not for each of a thousand edges at every new map.
    QPainterPath shape() const override
    {
        if (m_shape.isEmpty()) {
            QPainterPathStroker stroker;
            stroker.setWidth(8);
            m_shape = stroker.createStroke(MapPainter::pathOf(m_laid));
            m_shape.addRect(m_laid.label);
        }
        return m_shape;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override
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

private:
    DeviceGraph::Edge m_edge;
    MapLayout::Edge m_laid;
    const MapPainter &m_painter;
    mutable QPainterPath m_shape;
    QRectF m_bounds;
};

} // namespace

MapView::MapView(QWidget *parent)
    : QGraphicsView(parent), m_painter(std::make_unique<MapPainter>(palette(), font())),
      m_reshapePause(new QTimer(this))
{
    // A dock being dragged to another shape is laid out again once it rests.
    m_reshapePause->setSingleShot(true);
    m_reshapePause->setInterval(200);
    connect(m_reshapePause, &QTimer::timeout, this, &MapView::reshape);
    setScene(new QGraphicsScene(this));
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(m_painter->background());
    setAccessibleName(QStringLiteral("Mapa de dispositivos"));
    m_uploadBadges = new MapUploadBadges(this);
    connect(this, &MapView::shown, m_uploadBadges, &MapUploadBadges::place);
}

MapView::~MapView()
{
    m_layoutJob.wait();
}

void MapView::showDocument(const QString &text, const QString &path)
{
    if (path.isEmpty() || path != m_shownDocument) {
        // The text of another document: its map is no longer anything to keep.
        ++m_generation;
        m_graph = DeviceGraph();
        m_layout = MapLayout();
        m_tooDense.clear();
        m_drawnDevices.clear();
        m_marked = -1;
        rebuild();
        emit graphChanged();
    }
    m_shownDocument = path;
    showText(text);
}

void MapView::showText(const QString &text)
{
    const int generation = ++m_generation;
    setWorking(true);
    // Reading a large text takes a while too: 64,000 rules, a quarter of a second.
    m_layoutJob.run([this, text, generation] {
        const DeviceGraph graph = DeviceGraph::fromText(text);
        QMetaObject::invokeMethod(
            this, [this, generation, graph] { graphMade(generation, graph); }, Qt::QueuedConnection);
    });
}

void MapView::graphMade(int generation, const DeviceGraph &graph)
{
    // A newer text is on its way.
    if (generation != m_generation)
        return;
    if (!graph.verified()) {
        setStale(true);
        setWorking(false);
        return;
    }
    if (!GraphLayout::drawable(graph)) {
        m_graph = graph;
        m_layout = MapLayout();
        m_tooDense = GraphLayout::tooDense(graph);
        m_drawnDevices.clear();
        rebuild();
        setStale(false);
        emit graphChanged();
        setWorking(false);
        return;
    }
    layOut(graph, generation);
}

void MapView::layOut(const DeviceGraph &graph, int generation)
{
    // Measured here, where fonts may be used; laid out there, where Graphviz takes its time.
    const GraphLayout::Sizes sizes = m_painter->measure(graph);
    const double aspect = aspectOf(viewport()->size());
    m_laidAspect = aspect;
    m_layoutJob.run([this, graph, sizes, generation, aspect] {
        MapLayout layout;
        QString error;
        const bool ok = GraphLayout::layout(graph, sizes, &layout, &error, aspect);
        QMetaObject::invokeMethod(
            this,
            [this, generation, graph, layout, ok] {
                if (ok)
                    laidOut(generation, graph, layout);
                else if (generation == m_generation)
                    setWorking(false);
            },
            Qt::QueuedConnection);
    });
}

void MapView::laidOut(int generation, const DeviceGraph &graph, const MapLayout &layout)
{
    if (generation != m_generation)
        return;
    m_graph = graph;
    m_layout = layout;
    m_tooDense.clear();
    rebuild();
    // A map laid out again for the view's shape is as stale as it was.
    if (generation != m_reshapeGeneration)
        setStale(false);
    // Fitted to what is drawn when the devices change or the user has not zoomed, and kept
    // where the user put it while only the flows between them do.
    QStringList labels;
    for (const DeviceGraph::Node &node : m_graph.nodes())
        labels << node.label;
    const QString devices = labels.join(QLatin1Char(' '));
    if (devices != m_drawnDevices || m_keptFitted) {
        m_drawnDevices = devices;
        fit();
    }
    emit graphChanged();
    emit shown();
    setWorking(false);
}

void MapView::rebuild()
{
    m_nodeItems.clear();
    m_edgeItems.clear();
    scene()->clear();
    for (int i = 0; i < m_graph.edges().size() && i < m_layout.edges.size(); ++i) {
        const DeviceGraph::Edge &edge = m_graph.edges().at(i);
        auto *item = new EdgeItem(edge, m_layout.edges.at(i), *m_painter, DeviceGraph::describe(edge, m_graph.nodes()));
        m_edgeItems.append(item);
        scene()->addItem(item);
    }
    for (int i = 0; i < m_graph.nodes().size() && i < m_layout.nodes.size(); ++i) {
        const DeviceGraph::Node &node = m_graph.nodes().at(i);
        auto *item = new NodeItem(node, m_layout.nodes.at(i), *m_painter, this);
        if (node.kind == DeviceGraph::Node::Kind::Device) {
            QString tip = DeviceAddress::marked(m_network.isEmpty() ? QStringLiteral("Dispositivo %1").arg(node.id)
                                                                    : DeviceAddress::of(m_network, node.id),
                                                node.id);
            if (!node.actions.isEmpty())
                tip += QString::fromUtf8("\nacciones: ") + node.actions.join(QStringLiteral(", "));
            const QString records = m_graph.recordsOf(node.id);
            tip += records.isEmpty() ? QString::fromUtf8("\nsolo destino: no recibe ninguna subida")
                                     : QLatin1Char('\n') + records;
            item->setToolTip(tip);
        } else {
            item->setToolTip(QString::fromUtf8("Dispositivos %1").arg(node.label));
        }
        m_nodeItems.append(item);
        scene()->addItem(item);
    }
    const double margin = MapPainter::margin;
    scene()->setSceneRect(m_layout.bounds.adjusted(-margin, -margin, margin, margin));
    emphasise();
}

// Greyed when stale; else the device followed, its edges and its neighbours at full
// strength and the rest dimmed.
void MapView::emphasise()
{
    const int marked = m_graph.nodeOf(m_marked);
    QVector<bool> near(m_nodeItems.size(), marked < 0);
    if (marked >= 0 && marked < near.size())
        near[marked] = true;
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
        static_cast<NodeItem *>(m_nodeItems[i])->setMarked(i == marked);
    }
}

void MapView::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    emphasise();
    emit staleChanged(stale);
}

void MapView::setWorking(bool working)
{
    if (working == m_working)
        return;
    m_working = working;
    emit workingChanged(working);
}

void MapView::followLine(QStringView line)
{
    const RuleLine rule = RuleLine::read(line);
    markDevice(rule.isError() ? -1 : rule.hasSend ? rule.sender : rule.hasReceive ? rule.receiver : -1);
}

void MapView::markDevice(int id)
{
    if (id == m_marked)
        return;
    m_marked = id;
    emphasise();
}

bool MapView::centreOnDevice(int id)
{
    QRectF box = deviceRect(id);
    for (int i = 0; box.isNull() && i < m_graph.nodes().size() && i < m_layout.nodes.size(); ++i) {
        const DeviceGraph::Node &node = m_graph.nodes().at(i);
        if (node.kind == DeviceGraph::Node::Kind::Range && id >= qMin(node.id, node.last) && id <= qMax(node.id, node.last))
            box = m_layout.nodes.at(i);
    }
    if (box.isNull())
        return false;
    centerOn(box.center());
    markDevice(id);
    return true;
}

void MapView::setNetwork(const QString &prefix)
{
    if (prefix == m_network)
        return;
    m_network = prefix;
    rebuild();
}

QRectF MapView::deviceRect(int id) const
{
    const int node = m_graph.nodeOf(id);
    if (node < 0 || node >= m_layout.nodes.size())
        return QRectF();
    return m_layout.nodes.at(node);
}

QPoint MapView::devicePoint(int id) const
{
    const QRectF box = deviceRect(id);
    return box.isNull() ? QPoint() : mapFromScene(box.center());
}

void MapView::setUploadStates(const UploadStates *states)
{
    m_uploadBadges->follow(states);
}

void MapView::fit()
{
    m_keptFitted = true;
    if (scene()->sceneRect().isEmpty())
        return;
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
    // Never larger than life: labels are sized for 100 %.
    if (transform().m11() > 1.0)
        resetTransform();
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // A map made while the dock was hidden, or a dock dragged wider, is fitted again.
    if (m_keptFitted)
        fit();
    if (shapeChanged())
        m_reshapePause->start();
}

// A map laid out for a wide view shown in a tall one (a dock opened, dragged or given a
// legend) reads small: it is laid out again for the view's shape.
bool MapView::shapeChanged() const
{
    // A map zoomed into stays as the user is reading it.
    const double now = aspectOf(viewport()->size());
    if (now <= 0 || !m_keptFitted || m_layout.nodes.isEmpty())
        return false;
    return m_laidAspect <= 0 || qMax(now / m_laidAspect, m_laidAspect / now) > 1.15;
}

void MapView::reshape()
{
    // A new text on its way is laid out for the shape the view has by then.
    if (m_working) {
        m_reshapePause->start();
        return;
    }
    if (!shapeChanged())
        return;
    setWorking(true);
    m_reshapeGeneration = ++m_generation;
    layOut(m_graph, m_generation);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    m_keptFitted = false;
    const double steps = event->angleDelta().y() / 120.0;
    const double factor = std::pow(1.15, steps);
    const double scale = transform().m11() * factor;
    if (scale > 0.05 && scale < 8)
        this->scale(factor, factor);
    event->accept();
}

void MapView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("Guardar imagen..."), this, &MapView::askWhereToSave);
    save->setEnabled(!m_graph.nodes().isEmpty() && m_tooDense.isEmpty());
    menu.addAction(QStringLiteral("Ajustar"), this, &MapView::fit);
    menu.exec(event->globalPos());
}

// Opened, not executed: the window goes on while the user chooses where.
void MapView::askWhereToSave()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("Guardar imagen"), QString(),
                                   QStringLiteral("Imagen PNG (*.png);;Imagen SVG (*.svg)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](QString path) {
        const bool svg = dialog->selectedNameFilter().contains(QLatin1String("svg"));
        if (!path.endsWith(QLatin1String(".png")) && !path.endsWith(QLatin1String(".svg")))
            path += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        QString error;
        if (!saveImage(path, &error))
            emit saveFailed(error);
    });
    dialog->open();
}

bool MapView::saveImage(const QString &path, QString *error) const
{
    const QString overRules = OutputGuard::problem(path, m_documentPath);
    if (!overRules.isEmpty()) {
        *error = QString::fromUtf8("No se pudo guardar «%1»: %2.").arg(path, overRules);
        return false;
    }
    if (!m_tooDense.isEmpty()) {
        *error = QString::fromUtf8("No se pudo guardar «%1»: %2").arg(path, m_tooDense);
        return false;
    }
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const QByteArray bytes = svg ? m_painter->svg(m_graph, m_layout, QStringLiteral("Mapa de dispositivos"))
                                 : m_painter->png(m_graph, m_layout);
    return DocumentFile::writeBytes(path, bytes, error);
}

void MapView::changeEvent(QEvent *event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // The items draw with the painter: they go before it does.
        m_nodeItems.clear();
        m_edgeItems.clear();
        scene()->clear();
        m_painter = std::make_unique<MapPainter>(palette(), font());
        setBackgroundBrush(m_painter->background());
        rebuild();
    }
}
