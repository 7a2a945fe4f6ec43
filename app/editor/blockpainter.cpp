// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one block of the rule editor's view with a painter: its text in its colours, the
// background of the current or rejected line, the wavy underline and the cursor.
#include "app/editor/blockpainter.h"

#include "app/editor/colouredtext.h"

#include <QPainter>
#include <QPainterPath>

QVector<QTextLayout::FormatRange> BlockPainter::selectionsIn(const QAbstractTextDocumentLayout::PaintContext &context,
                                                             const QTextBlock &block, bool &textSelected)
{
    textSelected = false;
    QVector<QTextLayout::FormatRange> ranges;
    const int start = block.position();
    const int length = block.length();
    for (const QAbstractTextDocumentLayout::Selection &selection : context.selections) {
        const QTextCursor &cursor = selection.cursor;
        if (cursor.hasSelection()) {
            const int from = qMax(cursor.selectionStart() - start, 0);
            const int to = qMin(cursor.selectionEnd() - start, length);
            if (from < to) {
                ranges.append({from, to - from, selection.format});
                textSelected = true;
            }
        } else if (selection.format.hasProperty(QTextFormat::FullWidthSelection) && block.contains(cursor.position())) {
            const QTextLine line = block.layout()->lineForTextPosition(cursor.position() - start);
            // The last line takes the block's end with it.
            const int lineEnd = line.textStart() + line.textLength();
            ranges.append({line.textStart(), line.textLength() + (lineEnd == length - 1 ? 1 : 0), selection.format});
        }
    }
    return ranges;
}

void BlockPainter::paint(QPainter &painter, Block &block, const QColor &text, const QRect &exposed)
{
    if (block.own) {
        paintOwn(painter, block, text, exposed);
    } else {
        painter.setPen(text);
        block.block.layout()->draw(&painter, block.offset, block.selections, exposed);
    }
}

void BlockPainter::paintOwn(QPainter &painter, Block &block, const QColor &text, const QRect &exposed)
{
    // As Qt lays a line's background: each over the underline drawn, within it, under the one
    // before, and the underline once more over the text.
    for (const QTextLayout::FormatRange &selection : block.selections) {
        const QPainterPath region = lineBackground(block, selection, exposed);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(selection.format.background());
        painter.drawPath(region);
        painter.setClipPath(region, Qt::IntersectClip);
        paintWavesOf(painter, block);
        painter.restore();
    }
    ColouredText::draw(painter, *block.block.layout(), block.colours, block.offset, text, exposed);
    // Over a background, the underline goes over the text before the cursor does.
    if (!block.selections.isEmpty()) {
        paintWavesOf(painter, block);
        block.wavesDrawn = true;
    }
}

// Where Qt lays the background of a selection of the whole width (selectionsIn() gives one
// line): on the line it starts on, from its start to the right edge, as high as the line.
QPainterPath BlockPainter::lineBackground(const Block &block, const QTextLayout::FormatRange &selection,
                                          const QRect &exposed)
{
    const QTextLayout &layout = *block.block.layout();
    const QTextLine line = layout.lineForTextPosition(selection.start);
    QPainterPath region;
    if (!line.isValid())
        return region;
    const QRectF clip(exposed);
    const QPointF origin = block.offset + layout.position();
    const QRectF text = line.naturalTextRect().translated(origin);
    const qreal left = origin.x() + line.cursorToX(selection.start);
    region.addRect(QRectF(left, text.top(), clip.right() - left, text.height()) & clip);
    return region;
}

void BlockPainter::paintCursor(QPainter &painter, const Block &block, const Cursor &cursor) const
{
    const QTextLayout &layout = *block.block.layout();
    int at = cursor.position - block.block.position();
    if (cursor.position < -1) {
        if (cursor.readOnly || layout.preeditAreaText().isEmpty())
            return;
        at = layout.preeditAreaPosition() - (cursor.position + 2);
    } else if (at < 0 || at >= block.block.length() || (cursor.readOnly && !cursor.keyboardSelectable)) {
        return;
    }
    layout.drawCursor(&painter, block.offset, at, cursor.width);
}

// A block Qt draws on the current or a rejected line keeps Qt's own underline: its layout
// holds the wave's style, which the waves painted here pass over.
void BlockPainter::paintWaves(QPainter &painter, const std::vector<Block> &blocks)
{
    for (const Block &block : blocks) {
        if (!block.wavesDrawn)
            paintWavesOf(painter, block);
    }
}

// A block's waves, from the colours it was drawn in, or from its layout when Qt drew it.
void BlockPainter::paintWavesOf(QPainter &painter, const Block &block)
{
    const QTextLayout &layout = *block.block.layout();
    m_waves.paint(painter, layout, block.block.text(), block.own ? block.colours : layout.formats(), block.offset,
                  m_font);
}
