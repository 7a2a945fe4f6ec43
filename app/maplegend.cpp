// SPDX-License-Identifier: GPL-3.0-or-later
// "Leyenda": what the map's box styles, colours and dashed edges mean, drawn as the map
// draws them.
#include "maplegend.h"

#include "mappainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// With the 4 pixels left above it, a box takes 41 of its row's 44, so boxes of adjoining rows
// never touch.
const QSize boxSize(48, 37);
const int entryWidth = 170;
const int rowHeight = 44;
// Must match what paintEvent draws, the four of boxEntries() and the two edges of its last loop:
// only the height is worked out from it, so an entry added without raising it could fall below the
// widget's bottom.
const int entryCount = 6; // four boxes, two edges

struct BoxEntry
{
    const char *text;
    DeviceGraph::Node node;
};

// Made-up nodes for MapPainter to draw. Destination and invalid start as copies of the programmed
// one, so each differs from it only in what its caption is about.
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
            {"rango de más de tres", range},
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
    // Three columns make it 510 wide; the six entries then fill two rows, 2 * 44 + 4 = 92 high.
    return QSize(3 * entryWidth, heightForWidth(3 * entryWidth));
}

// Its six entries in as many columns as the width holds.
int MapLegend::heightForWidth(int width) const
{
    // At least one column, or a width under 170 would make the division below one by zero.
    // paintEvent counts its columns the same way and has to keep doing so, or the rows would not
    // fit the height given here.
    const int columns = qMax(1, width / entryWidth);
    // Rounds the rows up: a width of 400 holds 2 columns, (6 + 2 - 1) / 2 gives 3 rows, and the
    // height is 136.
    return (entryCount + columns - 1) / columns * rowHeight + 4;
}

void MapLegend::paintEvent(QPaintEvent *)
{
    // Made anew at each painting, so a changed palette or font needs nothing kept up to date.
    const MapPainter map(palette(), font());
    QPainter painter(this);
    painter.fillRect(rect(), map.background());
    const int columns = qMax(1, width() / entryWidth);
    int entry = 0;
    // Each call moves on to the next cell, so it is called exactly once per entry. With 3 columns,
    // entry 4 falls in column 1 of row 1, at (174, 48).
    const auto origin = [&] {
        const QPoint at((entry % columns) * entryWidth + 4, (entry / columns) * rowHeight + 4);
        ++entry;
        return at;
    };
    const auto caption = [&](const QPoint &at, int indent, const char *text) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(at + QPoint(indent + 6, 0), QSize(entryWidth - indent - 8, boxSize.height())),
                         Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf8(text));
    };
    for (const BoxEntry &box : boxEntries()) {
        const QPoint at = origin();
        map.paintNode(painter, box.node, QRectF(at, boxSize));
        caption(at, boxSize.width(), box.text);
    }
    for (bool warning : {false, true}) {
        const QPoint at = origin();
        DeviceGraph::Edge edge;
        edge.warning = warning;
        edge.label = QStringLiteral("t1");
        MapLayout::Edge laid;
        const double y = at.y() + boxSize.height() / 2.0;
        // A level line through the middle of where a box would be; the arrow's tip at 44 stays
        // within the 48 pixels the caption is indented by.
        laid.path = {QPointF(at.x(), y), QPointF(at.x() + 14, y), QPointF(at.x() + 28, y), QPointF(at.x() + 36, y)};
        laid.arrow = true;
        laid.arrowTip = QPointF(at.x() + 44, y);
        map.paintEdge(painter, edge, laid);
        caption(at, boxSize.width(), warning ? "sin respuesta del otro lado" : "envía y el otro escucha");
    }
}
