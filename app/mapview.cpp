// SPDX-License-Identifier: GPL-3.0-or-later
// The device map in the window: drawn from the rules as they are typed, laid out off the
// window's thread; devices answer a click and a hover, the wheel zooms and dragging pans.
#include "mapview.h"

#include "documentfile.h"
#include "outputguard.h"
#include "graphlayout.h"
#include "mapuploadbadges.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QMenu>
#include <QPainter>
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
        m_painter.paintNode(*painter, m_node, m_box);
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
};

class EdgeItem : public QGraphicsItem
{
public:
    EdgeItem(const DeviceGraph::Edge &edge, const MapLayout::Edge &laid, const MapPainter &painter)
        : m_edge(edge), m_laid(laid), m_painter(painter)
    {
        QRectF bounds = laid.label;
        for (const QPointF &point : laid.path)
            bounds |= QRectF(point, QSizeF(0.01, 0.01));
        if (laid.arrow)
            bounds |= QRectF(laid.arrowTip, QSizeF(0.01, 0.01));
        m_bounds = bounds.adjusted(-6, -6, 6, 6);
        setToolTip(edge.rule);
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
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_painter.paintEdge(*painter, m_edge, m_laid);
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
    : QGraphicsView(parent), m_painter(std::make_unique<MapPainter>(palette(), font()))
{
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

void MapView::showText(const QString &text)
{
    const DeviceGraph graph = DeviceGraph::fromText(text);
    if (!graph.verified()) {
        setStale(true);
        return;
    }
    layOut(graph, ++m_generation);
}

void MapView::layOut(const DeviceGraph &graph, int generation)
{
    // Measured here, where fonts may be used; laid out there, where Graphviz takes its time.
    const GraphLayout::Sizes sizes = m_painter->measure(graph);
    m_layoutJob.run([this, graph, sizes, generation] {
        MapLayout layout;
        QString error;
        const bool ok = GraphLayout::layout(graph, sizes, &layout, &error);
        QMetaObject::invokeMethod(
            this,
            [this, generation, graph, layout, ok] {
                if (ok)
                    laidOut(generation, graph, layout);
            },
            Qt::QueuedConnection);
    });
}

void MapView::laidOut(int generation, const DeviceGraph &graph, const MapLayout &layout)
{
    // A newer text is on its way.
    if (generation != m_generation)
        return;
    m_graph = graph;
    m_layout = layout;
    rebuild();
    setStale(false);
    if (!m_fitted) {
        m_fitted = true;
        fit();
        // A large installation shrunk whole is unreadable: it starts at full size, from the
        // top left, and "Ajustar" shows it whole.
        if (transform().m11() < 0.6) {
            resetTransform();
            centerOn(scene()->sceneRect().topLeft() + QPointF(viewport()->width(), viewport()->height()) / 2);
        }
    }
    emit shown();
}

void MapView::rebuild()
{
    scene()->clear();
    for (int i = 0; i < m_graph.edges().size() && i < m_layout.edges.size(); ++i)
        scene()->addItem(new EdgeItem(m_graph.edges().at(i), m_layout.edges.at(i), *m_painter));
    for (int i = 0; i < m_graph.nodes().size() && i < m_layout.nodes.size(); ++i) {
        const DeviceGraph::Node &node = m_graph.nodes().at(i);
        auto *item = new NodeItem(node, m_layout.nodes.at(i), *m_painter, this);
        if (node.kind == DeviceGraph::Node::Kind::Device) {
            QString tip = m_network.isEmpty() ? QStringLiteral("Dispositivo %1").arg(node.id)
                                              : m_network + QString::number(node.id);
            if (node.invalid)
                tip += QString::fromUtf8(" (dirección no válida)");
            const QString records = m_graph.recordsOf(node.id);
            tip += records.isEmpty() ? QString::fromUtf8("\nsolo destino: no recibe ninguna subida")
                                     : QLatin1Char('\n') + records;
            item->setToolTip(tip);
        } else {
            item->setToolTip(QString::fromUtf8("Dispositivos %1").arg(node.label));
        }
        scene()->addItem(item);
    }
    const double margin = MapPainter::margin;
    scene()->setSceneRect(m_layout.bounds.adjusted(-margin, -margin, margin, margin));
    if (m_stale)
        for (QGraphicsItem *item : scene()->items())
            item->setOpacity(0.35);
}

void MapView::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    for (QGraphicsItem *item : scene()->items())
        item->setOpacity(stale ? 0.35 : 1.0);
    emit staleChanged(stale);
}

void MapView::setNetwork(const QString &prefix)
{
    if (prefix == m_network)
        return;
    m_network = prefix;
    rebuild();
}

QPoint MapView::devicePoint(int id) const
{
    const int node = m_graph.nodeOf(id);
    if (node < 0 || node >= m_layout.nodes.size())
        return QPoint();
    return mapFromScene(m_layout.nodes.at(node).center());
}

QRectF MapView::deviceRect(int id) const
{
    const int node = m_graph.nodeOf(id);
    if (node < 0 || node >= m_layout.nodes.size())
        return QRectF();
    return m_layout.nodes.at(node);
}

void MapView::setUploadStates(const UploadStates *states)
{
    m_uploadBadges->follow(states);
}

void MapView::fit()
{
    if (scene()->sceneRect().isEmpty())
        return;
    fitInView(scene()->sceneRect(), Qt::KeepAspectRatio);
    // Never larger than life: labels are sized for 100 %.
    if (transform().m11() > 1.0)
        resetTransform();
}

void MapView::wheelEvent(QWheelEvent *event)
{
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
    save->setEnabled(!m_graph.nodes().isEmpty());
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
        scene()->clear();
        m_painter = std::make_unique<MapPainter>(palette(), font());
        setBackgroundBrush(m_painter->background());
        rebuild();
    }
}
