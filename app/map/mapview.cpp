// SPDX-License-Identifier: GPL-3.0-or-later
// The device map in the window: drawn from the rules as they are typed, laid out off the
// window's thread; devices answer a click and a hover, the wheel zooms and dragging pans.
#include "app/map/mapview.h"

#include "app/map/mapscene.h"
#include "app/map/mapuploadbadges.h"
#include "base/pausetimer.h"
#include "language/ruleline.h"
#include "map/graphlayout.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QWheelEvent>

#include <cmath>

namespace {

// The width over the height of a view, 0 when too small to lay a map out for.
double aspectOf(const QSize &room)
{
    return room.height() > 50 && room.width() > 50 ? double(room.width()) / room.height() : 0;
}

} // namespace

MapView::MapView(const TimeSource &time, QWidget *parent)
    : QGraphicsView(parent), m_scene(new MapScene(this)), m_reshapePause(new PauseTimer(time, this))
{
    // A dock being dragged to another shape is laid out again once it rests.
    m_reshapePause->setInterval(200);
    connect(m_reshapePause, &PauseTimer::timeout, this, &MapView::reshape);
    m_scene->setLook(palette(), font());
    setScene(m_scene);
    connect(m_scene, &MapScene::deviceChosen, this, &MapView::deviceChosen);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setBackgroundBrush(m_scene->painter().background());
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
        m_tooDense.clear();
        m_drawnDevices.clear();
        m_scene->markDevice(-1);
        m_scene->showMap(DeviceGraph(), MapLayout());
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
        m_tooDense = GraphLayout::tooDense(graph);
        m_drawnDevices.clear();
        m_scene->showMap(graph, MapLayout());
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
    const MapSizes sizes = m_scene->painter().measure(graph);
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
    m_tooDense.clear();
    m_scene->showMap(graph, layout);
    // A map laid out again for the view's shape is as stale as it was.
    if (generation != m_reshapeGeneration)
        setStale(false);
    // Fitted to what is drawn when the devices change or the user has not zoomed, and kept
    // where the user put it while only the flows between them do.
    QStringList labels;
    for (const DeviceGraph::Node &node : graph.nodes())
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

void MapView::setStale(bool stale)
{
    if (stale == m_scene->isStale())
        return;
    m_scene->setStale(stale);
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
    m_scene->markDevice(id);
}

bool MapView::centreOnDevice(int id)
{
    const QRectF box = m_scene->boxHolding(id);
    if (box.isNull())
        return false;
    centerOn(box.center());
    markDevice(id);
    return true;
}

void MapView::setNetwork(const QString &prefix)
{
    m_scene->setNetwork(prefix);
}

QRectF MapView::deviceRect(int id) const
{
    return m_scene->deviceRect(id);
}

QPoint MapView::devicePoint(int id) const
{
    const QRectF box = deviceRect(id);
    return box.isNull() ? QPoint() : mapFromScene(box.center());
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
    if (now <= 0 || !m_keptFitted || layout().nodes.isEmpty())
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
    layOut(graph(), m_generation);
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
    QAction *save = menu.addAction(QStringLiteral("Guardar imagen..."), this, &MapView::imageRequested);
    save->setEnabled(!graph().nodes().isEmpty() && m_tooDense.isEmpty());
    menu.addAction(QStringLiteral("Ajustar"), this, &MapView::fit);
    menu.exec(event->globalPos());
}

QByteArray MapView::png() const
{
    return m_scene->painter().png(graph(), layout());
}

QByteArray MapView::svg() const
{
    return m_scene->painter().svg(graph(), layout(), QStringLiteral("Mapa de dispositivos"));
}

void MapView::changeEvent(QEvent *event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        m_scene->setLook(palette(), font());
        setBackgroundBrush(m_scene->painter().background());
    }
}

bool MapView::isStale() const
{
    return m_scene->isStale();
}

const DeviceGraph &MapView::graph() const
{
    return m_scene->graph();
}

const MapLayout &MapView::layout() const
{
    return m_scene->layout();
}

int MapView::markedDevice() const
{
    return m_scene->markedDevice();
}
