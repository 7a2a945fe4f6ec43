// SPDX-License-Identifier: GPL-3.0-or-later
// "Leyenda": what the map's box styles, colours and dashed edges mean, drawn as the map
// draws them.
#include "app/map/maplegend.h"

#include "map/mappainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <functional>

namespace {

// The samples are drawn as the map draws them, at about the scale a whole map is seen at,
// and the captions in the map's small labels, so that the legend takes little of the
// dock's height from the map, whatever the window's font.
const QSize boxSize(48, 37);
const double sampleScale = 0.75;
const int sampleWidth = 36; // boxSize at sampleScale
const int sampleHeight = 28;
const int entryWidth = 160;
const int entryCount = 6; // four boxes, two edges

struct BoxEntry
{
    const char *text;
    DeviceGraph::Node node;
};

QVector<BoxEntry> boxEntries()
{
    DeviceGraph::Node programmed;
    programmed.id = 5;
    programmed.label = QStringLiteral("5");
    programmed.programmed = true;
    DeviceGraph::Node destination = programmed;
    destination.programmed = false;
    DeviceGraph::Node range;
    range.kind = DeviceGraph::Node::Kind::Range;
    range.label = QString::fromUtf8("9–12");
    DeviceGraph::Node invalid = programmed;
    invalid.id = 0;
    invalid.label = QStringLiteral("0");
    invalid.invalid = true;
    return {{"con reglas: recibe la subida", programmed},
            {"solo destino", destination},
            {"rango que nadie escucha", range},
            {"sin dirección válida", invalid}};
}

} // namespace

MapLegend::MapLegend(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("leyenda"));
    setAccessibleName(QStringLiteral("Leyenda"));
}

QSize MapLegend::sizeHint() const
{
    return QSize(3 * entryWidth, heightForWidth(3 * entryWidth));
}

// Its six entries in as many columns as the width holds.
int MapLegend::heightForWidth(int width) const
{
    const int columns = qMax(1, width / entryWidth);
    return (entryCount + columns - 1) / columns * rowHeight() + 4;
}

// A sample, or two lines of its caption.
int MapLegend::rowHeight() const
{
    return qMax(sampleHeight, 2 * QFontMetrics(MapPainter(palette(), font()).smallFont()).lineSpacing()) + 4;
}

void MapLegend::paintEvent(QPaintEvent *)
{
    const MapPainter map(palette(), font());
    QPainter painter(this);
    painter.fillRect(rect(), map.background());
    const int columns = qMax(1, width() / entryWidth);
    int entry = 0;
    const auto origin = [&] {
        const QPoint at((entry % columns) * entryWidth + 4,
                        (entry / columns) * rowHeight() + (rowHeight() - sampleHeight) / 2);
        ++entry;
        return at;
    };
    const auto caption = [&](const QPoint &at, const char *text) {
        painter.setPen(palette().color(QPalette::Text));
        painter.setFont(map.smallFont());
        painter.drawText(QRect(at + QPoint(sampleWidth + 6, (sampleHeight - rowHeight()) / 2 + 2),
                               QSize(entryWidth - sampleWidth - 8, rowHeight() - 4)),
                         Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf8(text));
    };
    // A sample in the map's own units, placed and shrunk.
    const auto sample = [&](const QPoint &at, const std::function<void()> &draw) {
        painter.save();
        painter.translate(at);
        painter.scale(sampleScale, sampleScale);
        draw();
        painter.restore();
    };
    for (const BoxEntry &box : boxEntries()) {
        const QPoint at = origin();
        sample(at, [&] { map.paintNode(painter, box.node, QRectF(QPointF(), boxSize)); });
        caption(at, box.text);
    }
    for (bool warning : {false, true}) {
        const QPoint at = origin();
        DeviceGraph::Edge edge;
        edge.warning = warning;
        edge.label = QStringLiteral("t1");
        MapLayout::Edge laid;
        const double y = boxSize.height() / 2.0;
        laid.path = {QPointF(0, y), QPointF(14, y), QPointF(28, y), QPointF(36, y)};
        laid.arrow = true;
        laid.arrowTip = QPointF(44, y);
        sample(at, [&] { map.paintEdge(painter, edge, laid); });
        caption(at, warning ? "sin respuesta del otro lado" : "envía y el otro escucha");
    }
}
