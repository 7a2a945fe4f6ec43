// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one block of the rule editor's view with a painter: its text in its colours, the
// background of the current or rejected line, the wavy underline and the cursor.
#pragma once

#include "app/editor/wavyunderline.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QTextBlock>
#include <QTextLayout>
#include <QVector>

#include <vector>

class QPainter;
class QPainterPath;

// Not a widget: the view's paint gives it each block on screen, in order, and then asks for
// the waves of all of them, so that no block's background is laid over the waves of the
// one before. A block is drawn either by the editor (its fonts laid out, its colours drawn
// from the glyphs by ColouredText) or by Qt (from a layout holding every range); the pixels
// are the same.
class BlockPainter
{
public:
    struct Block
    {
        QTextBlock block;
        QPointF offset;
        QVector<QTextLayout::FormatRange> selections;
        bool own = false;                          // drawn by the editor, not by Qt
        QVector<QTextLayout::FormatRange> colours; // the colours to draw it in, when own
        bool wavesDrawn = false;                   // its underline too
    };
    // Where the cursor of the paint goes and whether it is drawn at all.
    struct Cursor
    {
        int position = -1; // the paint context's
        int width = 1;
        bool readOnly = false;
        bool keyboardSelectable = true;
    };

    // The font the text is laid out in, which sets the waves' size.
    void setFont(const QFont &font) { m_font = font; }

    // The selections of the paint, the text's and the extra ones, as ranges of the block; one
    // that selects nothing but spans the whole width marks the line its cursor is on.
    // textSelected tells whether any selects text.
    static QVector<QTextLayout::FormatRange> selectionsIn(const QAbstractTextDocumentLayout::PaintContext &context,
                                                          const QTextBlock &block, bool &textSelected);

    // The block's text and the backgrounds of its selections, in text where it has no colour
    // of its own, within exposed.
    void paint(QPainter &painter, Block &block, const QColor &text, const QRect &exposed);
    // The text cursor in its block, or where a drag would drop its text, or inside an input
    // method's text.
    void paintCursor(QPainter &painter, const Block &block, const Cursor &cursor) const;
    // The waves of the blocks whose paint did not draw them already, from the brush origin
    // the paint set.
    void paintWaves(QPainter &painter, const std::vector<Block> &blocks);

private:
    void paintOwn(QPainter &painter, Block &block, const QColor &text, const QRect &exposed);
    static QPainterPath lineBackground(const Block &block, const QTextLayout::FormatRange &selection,
                                       const QRect &exposed);
    void paintWavesOf(QPainter &painter, const Block &block);

    WavyUnderline m_waves;
    QFont m_font;
};
