// SPDX-License-Identifier: GPL-3.0-or-later
// The wavy underline of warned and rejected lines, painted once per line of text.
#include "app/editor/wavyunderline.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

QColor waveColour(const QTextCharFormat &format)
{
    return format.underlineStyle() != QTextCharFormat::NoUnderline ? QColor() : format.underlineColor();
}

} // namespace

void WavyUnderline::paint(QPainter &painter, const QTextLayout &layout, const QString &text,
                          const QVector<QTextLayout::FormatRange> &ranges, const QPointF &offset, const QFont &font)
{
    if (std::none_of(ranges.cbegin(), ranges.cend(),
                     [](const QTextLayout::FormatRange &range) { return waveColour(range.format).isValid(); }))
        return;
    const QFontMetricsF metrics(font);
    m_lineWidth = metrics.lineWidth();
    m_underlinePosition = metrics.underlinePos();
    m_descent = metrics.descent();
    const QPointF origin = offset + layout.position();
    for (int i = 0; i < layout.lineCount(); ++i)
        paintLine(painter, layout.lineAt(i), origin, text, ranges);
}

// Qt fills each range's own stretch in whole pixels, from its left edge cut down to a pixel, as
// wide as its width rounded up: where the next range starts before that, the wave is laid on
// twice. One fill for a run of touching ranges of one colour, and one more over each such
// overlap, give the same pixels.
void WavyUnderline::paintLine(QPainter &painter, const QTextLine &line, const QPointF &origin, const QString &text,
                              const QVector<QTextLayout::FormatRange> &ranges)
{
    // Spaces where a line wraps are not underlined; those that end the paragraph are.
    const int lineStart = line.textStart();
    int lineEnd = lineStart + line.textLength();
    while (lineEnd < text.size() && lineEnd > lineStart && text.at(lineEnd - 1).isSpace())
        --lineEnd;
    QColor colour;
    int runEnd = -1; // where the run's last range ends, in the text
    int runLeft = 0; // the run's left edge
    int reach = 0;   // how far the run's last range fills
    Overlaps overlaps;
    int lastEnd = -1;
    qreal lastEndX = 0;
    const auto flush = [&] {
        if (colour.isValid())
            fill(painter, line, origin, colour, runLeft, reach, overlaps);
        colour = QColor();
        overlaps.clear();
    };
    for (const QTextLayout::FormatRange &range : ranges) {
        const int start = qMax(range.start, lineStart);
        const int end = qMin(range.start + range.length, lineEnd);
        const QColor own = waveColour(range.format);
        if (colour.isValid() && (start != runEnd || own != colour || start >= end))
            flush();
        if (!own.isValid() || start >= end)
            continue;
        // Each position asks the line to walk its items: a range starts where the last ended.
        const qreal x = origin.x() + (start == lastEnd ? lastEndX : line.cursorToX(start));
        lastEnd = end;
        lastEndX = line.cursorToX(end);
        const int left = int(x);
        const int right = left + qCeil(origin.x() + lastEndX - x);
        if (!colour.isValid()) {
            colour = own;
            runLeft = left;
        } else if (reach > left) {
            overlaps.append({left, reach});
        }
        reach = right;
        runEnd = end;
    }
    flush();
}

void WavyUnderline::fill(QPainter &painter, const QTextLine &line, const QPointF &origin, const QColor &colour,
                         int left, int right, const Overlaps &overlaps)
{
    // As Qt decorates an item at the line's baseline: the tile's height follows the
    // underline's position or the pen, whichever is larger, within half the descent.
    const qreal maxHeight = m_descent - 1;
    const QBrush tile(wave(colour, qMin(qMax(m_underlinePosition, m_lineWidth), maxHeight / 2), m_lineWidth));
    const int height = qMin(tile.texture().height(), qFloor(maxHeight));
    painter.save();
    painter.translate(0, origin.y() + line.y() + line.ascent() + 1);
    painter.setBrushOrigin(painter.brushOrigin().x(), 0);
    painter.fillRect(QRect(left, 0, right - left, height), tile);
    for (const QPair<int, int> &overlap : overlaps)
        painter.fillRect(QRect(overlap.first, 0, overlap.second - overlap.first, height), tile);
    painter.restore();
}

// The tile Qt draws a wave with: quadratic arcs of a golden-ratio half period, stroked
// with square caps and antialiased.
const QPixmap &WavyUnderline::wave(const QColor &colour, qreal maxRadius, qreal penWidth)
{
    const qreal radiusBase = qMax(qreal(1), maxRadius);
    for (const Tile &tile : m_tiles) {
        if (!tile.pixmap.isNull() && tile.colour == colour && tile.radius == radiusBase && tile.penWidth == penWidth)
            return tile.pixmap;
    }
    const qreal halfPeriod = qMax(qreal(2), qreal(radiusBase * 1.61803399));
    const int width = int(qCeil(100 / (2 * halfPeriod)) * (2 * halfPeriod));
    const qreal radius = qFloor(radiusBase * 2) / 2.;
    QPainterPath path;
    qreal xs = 0;
    qreal ys = radius;
    while (xs < width) {
        xs += halfPeriod;
        ys = -ys;
        path.quadTo(xs - halfPeriod / 2, ys, xs, 0);
    }
    QPixmap pixmap(width, int(radius * 2));
    pixmap.fill(Qt::transparent);
    {
        QPen pen(colour);
        pen.setStyle(Qt::SolidLine);
        pen.setWidthF(qMin(penWidth, .8 * radius));
        pen.setCapStyle(Qt::SquareCap);
        QPainter tilePainter(&pixmap);
        tilePainter.setPen(pen);
        tilePainter.setRenderHint(QPainter::Antialiasing);
        tilePainter.translate(0, radius);
        tilePainter.drawPath(path);
    }
    Tile &tile = m_tiles[m_nextTile];
    m_nextTile = (m_nextTile + 1) % 2;
    tile = {pixmap, colour, radiusBase, penWidth};
    return tile.pixmap;
}
