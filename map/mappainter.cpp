// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a laid-out device map in the program's colours, light or dark after a palette:
// in the window's scene, and into PNG and SVG files.
#include "map/mappainter.h"

#include "base/xmltext.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QtMath>

namespace {

const double padding = 6;

QColor pick(bool dark, const char *light, const char *darkColour)
{
    return QColor(QLatin1String(dark ? darkColour : light));
}

// "5" in bold and below it what it drives ("Vol +2"), or else ".5", the last octet of its
// address.
QString lowerLine(const DeviceGraph::Node &node)
{
    if (node.kind == DeviceGraph::Node::Kind::Range)
        return QStringLiteral("rango");
    const QString drives = DeviceGraph::actionSummary(node);
    return drives.isEmpty() ? QLatin1Char('.') + QString::number(node.id) : drives;
}

} // namespace

MapPainter::MapPainter(const QPalette &palette, const QFont &font)
{
    m_dark = palette.color(QPalette::Base).lightness() < 128;
    // Sizes in pixels, which are the layout's points: the same on screen, in PNG and in SVG,
    // whatever the resolution of each.
    m_idFont = font;
    m_idFont.setPixelSize(14);
    m_idFont.setBold(true);
    m_smallFont = font;
    m_smallFont.setPixelSize(11);
    m_background = palette.color(QPalette::Base);
    m_text = palette.color(QPalette::Text);
    m_dim = m_text;
    m_dim.setAlphaF(0.6);
    // The colours of the editor's rules: IDs in blue, flows in the arrows' orange, errors red
    // and warnings amber.
    m_fill = pick(m_dark, "#dce8fb", "#22344b");
    m_border = pick(m_dark, "#1a4f9c", "#82b1ff");
    m_rangeFill = pick(m_dark, "#eef2f7", "#262b33");
    m_error = pick(m_dark, "#e00000", "#ff6e6e");
    m_errorFill = pick(m_dark, "#fde2e2", "#4a2226");
    m_warning = pick(m_dark, "#c98b00", "#ffd54f");
    m_send = pick(m_dark, "#b35900", "#ffab40");
}

MapSizes MapPainter::measure(const DeviceGraph &graph) const
{
    MapSizes sizes;
    const QFontMetricsF idMetrics(m_idFont);
    const QFontMetricsF smallMetrics(m_smallFont);
    for (const DeviceGraph::Node &node : graph.nodes()) {
        const double width = qMax(idMetrics.horizontalAdvance(node.label),
                                  smallMetrics.horizontalAdvance(lowerLine(node)));
        sizes.nodes.append(
            QSizeF(qMax(width + 2 * padding, 44.0), idMetrics.height() + smallMetrics.height() + padding));
    }
    for (const DeviceGraph::Edge &edge : graph.edges())
        sizes.labels.append(QSizeF(smallMetrics.horizontalAdvance(edge.label) + 6, smallMetrics.height() + 2));
    return sizes;
}

QColor MapPainter::edgeColour(const DeviceGraph::Edge &edge) const
{
    return edge.warning ? m_warning : m_send;
}

void MapPainter::paintNode(QPainter &painter, const DeviceGraph::Node &node, const QRectF &box, bool marked) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool range = node.kind == DeviceGraph::Node::Kind::Range;
    const QColor ink = node.invalid ? m_error : m_border;
    QPen pen(ink, marked ? 3.2 : node.programmed ? 1.6 : 1.2);
    if (range)
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    // Devices that receive an upload are filled; those only named as destinations outlined.
    if (node.invalid)
        painter.setBrush(m_errorFill);
    else if (node.programmed)
        painter.setBrush(m_fill);
    else
        painter.setBrush(range ? m_rangeFill : m_background);
    const QRectF shape = box.adjusted(0.8, 0.8, -0.8, -0.8);
    painter.drawRoundedRect(shape, 7, 7);
    const QFontMetricsF idMetrics(m_idFont);
    QRectF top = shape;
    top.setHeight(idMetrics.height() + padding / 2);
    top.translate(0, padding / 4);
    painter.setFont(m_idFont);
    painter.setPen(node.invalid ? m_error : m_text);
    painter.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, node.label);
    QRectF bottom = shape;
    bottom.setTop(top.bottom());
    painter.setFont(m_smallFont);
    painter.setPen(node.invalid ? m_error : m_dim);
    painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, lowerLine(node));
    painter.restore();
}

QPainterPath MapPainter::pathOf(const MapLayout::Edge &laid)
{
    QPainterPath path;
    if (laid.path.isEmpty())
        return path;
    path.moveTo(laid.path.first());
    for (int i = 1; i + 2 < laid.path.size(); i += 3)
        path.cubicTo(laid.path.at(i), laid.path.at(i + 1), laid.path.at(i + 2));
    if (laid.arrow)
        path.lineTo(laid.arrowTip);
    return path;
}

void MapPainter::paintEdge(QPainter &painter, const DeviceGraph::Edge &edge, const MapLayout::Edge &laid) const
{
    if (laid.path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = edgeColour(edge);
    QPen pen(colour, 1.4);
    // Rules that never meet: dashed, in the warning colour.
    if (edge.warning)
        pen.setDashPattern({5, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(laid.path.first());
    for (int i = 1; i + 2 < laid.path.size(); i += 3)
        curve.cubicTo(laid.path.at(i), laid.path.at(i + 1), laid.path.at(i + 2));
    painter.drawPath(curve);
    if (laid.arrow) {
        // The arrowhead from the curve's end to the tip Graphviz left room for.
        const QPointF base = laid.path.last();
        const QPointF tip = laid.arrowTip;
        QPointF along = tip - base;
        const double length = qSqrt(along.x() * along.x() + along.y() * along.y());
        if (length > 0.01) {
            along /= length;
            const QPointF across(-along.y(), along.x());
            const double half = qMin(4.0, length * 0.45);
            painter.setPen(QPen(colour, 1));
            painter.setBrush(colour);
            painter.drawPolygon(QPolygonF({tip, base + across * half, base - across * half}));
        }
    }
    if (!laid.label.isEmpty()) {
        QColor behind = m_background;
        behind.setAlphaF(0.85);
        painter.setPen(Qt::NoPen);
        painter.setBrush(behind);
        painter.drawRoundedRect(laid.label, 3, 3);
        painter.setPen(colour);
        painter.setFont(m_smallFont);
        painter.drawText(laid.label, Qt::AlignCenter, edge.label);
    }
    painter.restore();
}

QSizeF MapPainter::imageSize(const MapLayout &layout)
{
    return layout.bounds.size() + QSizeF(2 * margin, 2 * margin);
}

void MapPainter::paint(QPainter &painter, const DeviceGraph &graph, const MapLayout &layout) const
{
    painter.fillRect(QRectF(QPointF(0, 0), imageSize(layout)), m_background);
    painter.save();
    painter.translate(QPointF(margin, margin) - layout.bounds.topLeft());
    // Edges below nodes, so that lines end under the boxes.
    for (int i = 0; i < graph.edges().size() && i < layout.edges.size(); ++i)
        paintEdge(painter, graph.edges().at(i), layout.edges.at(i));
    for (int i = 0; i < graph.nodes().size() && i < layout.nodes.size(); ++i)
        paintNode(painter, graph.nodes().at(i), layout.nodes.at(i));
    painter.restore();
}

QByteArray MapPainter::png(const DeviceGraph &graph, const MapLayout &layout) const
{
    const QSizeF size = imageSize(layout);
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    QPainter painter(&image);
    paint(painter, graph, layout);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray MapPainter::svg(const DeviceGraph &graph, const MapLayout &layout, const QString &title) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSizeF size = imageSize(layout);
    // CSS pixels: a browser shows the map at the size it has in the window.
    generator.setResolution(96);
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    // QSvgGenerator writes the title as it is given: a file's name may hold "&", "<" or an
    // escape character.
    generator.setTitle(XmlText::escape(title));
    generator.setDescription(QStringLiteral("Mapa de dispositivos de Quimbelo Configurador"));
    QPainter painter(&generator);
    paint(painter, graph, layout);
    painter.end();
    return bytes;
}
