// SPDX-License-Identifier: GPL-3.0-or-later
// A block's text in its colours, drawn from the glyphs of a layout that holds only its font
// changes.
#pragma once

#include <QColor>
#include <QFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QVector>

class QGlyphRun;
class QPainter;

// Laying a paragraph out costs Qt something for every format range it holds, whatever the
// range changes: a rule line in its colours is a dozen ranges, so a dozen items, each shaped
// and drawn on its own. Only the bold and slanted parts change the glyphs; the colours need
// no layout of their own. So a block of plain left-to-right text is laid out with its font
// ranges alone, and its colours are drawn here, each stretch of glyphs in its range's colour.
// Blocks with selected text, an input method's text or text that is not plain keep every
// range and are drawn by Qt: the glyphs are the same, and so are the pixels.
class ColouredText
{
public:
    // Whether the text can be drawn here: characters laid left to right, one glyph each, with
    // nothing drawn over another (no marks, no right-to-left scripts, no stand-ins).
    static bool drawable(const QString &text);

    // The ranges of a layout drawn here: the weight and slant of each range, where they differ
    // from the editor's font, and nothing else, neighbours of one font joined.
    static QVector<QTextLayout::FormatRange> fontRanges(const QVector<QTextLayout::FormatRange> &ranges,
                                                        const QFont &font);

    // The lines of the layout, drawn at offset, that meet exposed: the characters of each
    // range in its foreground, the rest in text.
    static void draw(QPainter &painter, const QTextLayout &layout, const QVector<QTextLayout::FormatRange> &ranges,
                     const QPointF &offset, const QColor &text, const QRectF &exposed);

private:
    struct Stretch
    {
        qreal left;
        qreal right;
        QColor colour;
    };
    using Stretches = QVarLengthArray<Stretch, 24>;

    static Stretches stretchesOf(const QTextLine &line, const QVector<QTextLayout::FormatRange> &ranges,
                                 const QColor &text);
    static void drawRun(QPainter &painter, const QGlyphRun &run, const QPointF &origin, const Stretches &stretches,
                        const QColor &text);
};
