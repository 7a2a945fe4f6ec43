// SPDX-License-Identifier: GPL-3.0-or-later
// The wavy underline of warned and rejected lines, painted once per line of text.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPair>
#include <QPointF>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QVector>

class QFont;
class QPainter;

// Qt draws a wavy underline item by item, and a rule line is a dozen items (one per colour):
// a dozen tiled fills for every warned line on screen. The editor's formats carry only the
// underline's colour, and this paints the same wave, with the same pixels, as one fill for
// each run of a colour on each line (and a narrow one where Qt's fills overlap): the tile is
// made as Qt makes it, and filled from the same brush origin (the painter's x, the line's own
// y).
class WavyUnderline
{
public:
    // Under every run of characters of the layout of text, drawn at offset, whose format among
    // ranges (the layout's own, or the colours drawn over a layout of fonts alone) has an
    // underline colour and no underline of its own. The text is given: a block's layout does
    // not hold it. The painter's brush origin must be the one the text was drawn with.
    void paint(QPainter &painter, const QTextLayout &layout, const QString &text,
               const QVector<QTextLayout::FormatRange> &ranges, const QPointF &offset, const QFont &font);

private:
    using Overlaps = QVarLengthArray<QPair<int, int>, 32>;

    void paintLine(QPainter &painter, const QTextLine &line, const QPointF &origin, const QString &text,
                   const QVector<QTextLayout::FormatRange> &ranges);
    void fill(QPainter &painter, const QTextLine &line, const QPointF &origin, const QColor &colour, int left,
              int right, const Overlaps &overlaps);
    const QPixmap &wave(const QColor &colour, qreal radius, qreal penWidth);

    struct Tile
    {
        QPixmap pixmap;
        QColor colour;
        qreal radius = 0;
        qreal penWidth = 0;
    };
    Tile m_tiles[2]; // a warning's and an error's, as a rule
    int m_nextTile = 0;
    qreal m_lineWidth = 0;
    qreal m_underlinePosition = 0;
    qreal m_descent = 0;
};
