// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the rule editor's blocks on screen their colours, and says who draws each block: the
// editor or Qt.
#include "app/editor/blockcolours.h"

#include "app/editor/colouredtext.h"
#include "app/editor/formatstamp.h"
#include "app/editor/ruleeditor.h"

int BlockColours::blocksOnScreen() const
{
    return m_editor.viewport()->height() / qMax(1, m_editor.fontMetrics().lineSpacing()) + 2;
}

// By block numbers, not geometry: asking where a block lies would lay it out first, and
// colouring it would then lay it out again.
void BlockColours::colourVisibleBlocks()
{
    const int screenful = blocksOnScreen();
    QTextBlock block = m_editor.firstVisibleBlock();
    for (int i = 0; i < screenful && block.isValid(); ++i, block = block.next())
        colourBlock(block);
}

// Blocks off screen wait until they are scrolled into view: callers pass blocks on screen. A
// block not laid out yet gets its colours from the layout, when it lays it out.
void BlockColours::colourBlock(const QTextBlock &block)
{
    if (block.layout()->lineCount() == 0 || !setBlockFormats(block))
        return;
    // Inside an edit, the layout that follows the edit takes the new formats; otherwise the
    // block is laid out again now.
    if (!m_insideEdit) {
        m_colouring = true;
        m_editor.document()->markContentsDirty(block.position(), block.length());
        m_colouring = false;
    }
}

// Whether the block's line has a background over its text: the current line, a rejected line.
bool BlockColours::highlightsLine(const QTextBlock &block) const
{
    const QTextCursor &mark = m_editor.errorMark();
    return block.blockNumber() == m_currentBlock || (!mark.isNull() && mark.block() == block);
}

// A block Qt draws that starts or stops being highlighted takes its underline from the other
// painter: at once on screen, and off screen when it is scrolled into view again
// (colourVisibleBlocks()). A block the editor draws paints its highlight itself.
void BlockColours::recolourLine(int blockNumber)
{
    QTextBlock block = m_editor.document()->findBlockByNumber(blockNumber);
    if (!block.isValid() || (block.userState() >= 0 && !FormatStamp::forQt(block.userState()) && !drawnByQt(block)))
        return;
    FormatStamp::markStale(block);
    const int first = m_editor.firstVisibleBlock().blockNumber();
    if (blockNumber >= first && blockNumber < first + blocksOnScreen())
        colourBlock(block);
}

int BlockColours::stampOf(const QTextBlock &block) const
{
    return FormatStamp::of(m_generation, drawnByQt(block));
}

// Qt draws what only it can: selected text, an input method's text, and text that is not
// plain left-to-right. The editor draws every other block, in its colours, over a layout of
// its fonts alone (ColouredText), and the background of the current or rejected line under it.
bool BlockColours::drawnByQt(const QTextBlock &block) const
{
    if (!m_drawsText || !block.layout()->preeditAreaText().isEmpty() || !ColouredText::drawable(block.text()))
        return true;
    const QTextCursor cursor = m_editor.textCursor();
    return cursor.hasSelection() && cursor.selectionStart() < block.position() + block.length()
        && cursor.selectionEnd() > block.position();
}

QVector<QTextLayout::FormatRange> BlockColours::coloursOf(const QTextBlock &block) const
{
    return m_editor.highlighter().formats(StandIns::exactText(block), m_editor.firstLineOf(block),
                                          m_editor.blocks().warningsOf(block), m_editor.showsErrors(block));
}

QVector<QTextLayout::FormatRange> BlockColours::coloursShown(const QTextBlock &block) const
{
    return drawnByQt(block) ? block.layout()->formats() : coloursOf(block);
}

bool BlockColours::setBlockFormats(const QTextBlock &block)
{
    const int stamp = stampOf(block);
    if (block.userState() == stamp)
        return false;
    QTextBlock(block).setUserState(stamp);
    QVector<QTextLayout::FormatRange> ranges = coloursOf(block);
    if (!FormatStamp::forQt(stamp)) {
        ranges = ColouredText::fontRanges(ranges, m_editor.font());
    } else if (highlightsLine(block)) {
        for (QTextLayout::FormatRange &range : ranges) {
            if (range.format.underlineColor().isValid())
                range.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        }
    }
    QTextLayout *layout = block.layout();
    if (ranges.isEmpty() && layout->formats().isEmpty())
        return false;
    layout->setFormats(ranges);
    return true;
}

QList<QTextEdit::ExtraSelection> BlockColours::lineBackgrounds() const
{
    QList<QTextEdit::ExtraSelection> selections;
    // The current line, faintly, as in every code editor.
    QTextEdit::ExtraSelection current;
    QColor faint = m_editor.palette().color(QPalette::Highlight);
    faint.setAlpha(m_editor.highlighter().isDark() ? 40 : 22);
    current.format.setBackground(faint);
    current.format.setProperty(QTextFormat::FullWidthSelection, true);
    current.cursor = m_editor.textCursor();
    current.cursor.clearSelection();
    selections.append(current);
    if (!m_editor.errorMark().isNull()) {
        QTextEdit::ExtraSelection mark;
        QColor error = m_editor.highlighter().errorColour();
        error.setAlpha(m_editor.highlighter().isDark() ? 70 : 45);
        mark.format.setBackground(error);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = m_editor.errorMark();
        selections.append(mark);
    }
    return selections;
}
