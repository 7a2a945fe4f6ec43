// SPDX-License-Identifier: GPL-3.0-or-later
// A block's text in its colours, drawn from the glyphs of a layout that holds only its font
// changes.
#include "app/editor/colouredtext.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

namespace {

// A glyph starts where its character does; it is taken a little to the right of its
// origin so that a boundary met exactly falls on the character's side.
const qreal insideGlyph = 0.25;

} // namespace

bool ColouredText::drawable(const QString &text)
{
    // Up to the combining marks: Latin letters and signs, one glyph each, left to right.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return (c.unicode() >= 0x20 && c.unicode() < 0x300) || c == QLatin1Char('\t'); });
}

QVector<QTextLayout::FormatRange> ColouredText::fontRanges(const QVector<QTextLayout::FormatRange> &ranges,
                                                           const QFont &font)
{
    QVector<QTextLayout::FormatRange> fonts;
    for (const QTextLayout::FormatRange &range : ranges) {
        QTextCharFormat format;
        if (range.format.hasProperty(QTextFormat::FontWeight) && range.format.fontWeight() != font.weight())
            format.setFontWeight(range.format.fontWeight());
        if (range.format.hasProperty(QTextFormat::FontItalic) && range.format.fontItalic() != font.italic())
            format.setFontItalic(range.format.fontItalic());
        if (format.properties().isEmpty() || range.length <= 0)
            continue;
        if (!fonts.isEmpty() && fonts.last().start + fonts.last().length == range.start
            && fonts.last().format == format)
            fonts.last().length += range.length;
        else
            fonts.append({range.start, range.length, format});
    }
    return fonts;
}

void ColouredText::draw(QPainter &painter, const QTextLayout &layout, const QVector<QTextLayout::FormatRange> &ranges,
                        const QPointF &offset, const QColor &text, const QRectF &exposed)
{
    const QPointF origin = offset + layout.position();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal top = origin.y() + line.y();
        if (top + line.height() < exposed.top() || top > exposed.bottom())
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.isEmpty())
            continue;
        const Stretches stretches = stretchesOf(line, ranges, text);
        for (const QGlyphRun &run : runs)
            drawRun(painter, run, origin, stretches, text);
    }
}

// Where each range's characters lie on the line, left to right, with the colour they take.
ColouredText::Stretches ColouredText::stretchesOf(const QTextLine &line,
                                                  const QVector<QTextLayout::FormatRange> &ranges, const QColor &text)
{
    Stretches stretches;
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    int lastEnd = -1;
    qreal lastEndX = 0;
    for (const QTextLayout::FormatRange &range : ranges) {
        const int start = qMax(range.start, lineStart);
        const int end = qMin(range.start + range.length, lineEnd);
        if (start >= end)
            continue;
        const QColor colour = range.format.hasProperty(QTextFormat::ForegroundBrush) ? range.format.foreground().color()
                                                                                     : text;
        // Each position asks the line to walk its items: a range starts where the last ended.
        const qreal left = start == lastEnd ? lastEndX : line.cursorToX(start);
        lastEnd = end;
        lastEndX = line.cursorToX(end);
        stretches.append({left, lastEndX, colour});
    }
    return stretches;
}

// The run's glyphs in their stretches' colours, a part of the run for each colour in turn.
void ColouredText::drawRun(QPainter &painter, const QGlyphRun &run, const QPointF &origin, const Stretches &stretches,
                           const QColor &text)
{
    const QVector<QPointF> positions = run.positions();
    const int count = positions.size();
    if (count == 0)
        return;
    int at = 0; // the stretch looked at last: glyphs go left to right
    const auto colourAt = [&](qreal x) -> const QColor & {
        x += insideGlyph;
        if (at < stretches.size() && x < stretches[at].left)
            at = 0;
        while (at < stretches.size() && x >= stretches[at].right)
            ++at;
        return at < stretches.size() && x >= stretches[at].left ? stretches[at].colour : text;
    };
    const QVector<quint32> glyphs = run.glyphIndexes();
    int from = 0;
    QColor colour = colourAt(positions[0].x());
    const auto flush = [&](int to) {
        painter.setPen(colour);
        if (from == 0 && to == count) {
            painter.drawGlyphRun(origin, run);
            return;
        }
        QGlyphRun part(run);
        part.setRawData(glyphs.constData() + from, positions.constData() + from, to - from);
        painter.drawGlyphRun(origin, part);
    };
    for (int i = 1; i < count; ++i) {
        const QColor &next = colourAt(positions[i].x());
        if (next != colour) {
            flush(i);
            from = i;
            colour = next;
        }
    }
    flush(count);
}
