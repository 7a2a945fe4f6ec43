// SPDX-License-Identifier: GPL-3.0-or-later
// Gives the rule editor's blocks on screen their colours, and says who draws each block: the
// editor or Qt.
#pragma once

#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVector>

class RuleEditor;

// A block's layout holds formats stamped with what they were made for (FormatStamp): a block
// the editor draws is laid out with its fonts alone and painted in its colours by
// BlockPainter; a block Qt draws holds every range. Only blocks on screen are coloured, and a
// block is coloured again only when its stamp is stale.
class BlockColours
{
public:
    explicit BlockColours(RuleEditor &editor) : m_editor(editor) {}

    // Colours made before no longer hold (palette, font, who draws).
    void renew() { ++m_generation; }
    void setDrawsText(bool draws) { m_drawsText = draws; }
    // Inside an edit, the layout that follows it takes new formats.
    void setInsideEdit(bool inside) { m_insideEdit = inside; }
    // True while colouring marks a block changed: that is no edit.
    bool isColouring() const { return m_colouring; }
    // The block of the current line, whose background lies over its text.
    int currentBlock() const { return m_currentBlock; }
    void setCurrentBlock(int blockNumber) { m_currentBlock = blockNumber; }

    // At most as many blocks as lines fit in the view, and one more at each end.
    int blocksOnScreen() const;
    void colourVisibleBlocks();
    // A block on screen whose highlight or drawer may have changed.
    void recolourLine(int blockNumber);
    // The block's formats, when they are stale; true when they were set.
    bool setBlockFormats(const QTextBlock &block);

    // The backgrounds of the current line and of a rejected one, as the editor's extra
    // selections.
    QList<QTextEdit::ExtraSelection> lineBackgrounds() const;

    bool drawnByQt(const QTextBlock &block) const;
    QVector<QTextLayout::FormatRange> coloursOf(const QTextBlock &block) const;
    QVector<QTextLayout::FormatRange> coloursShown(const QTextBlock &block) const;

private:
    void colourBlock(const QTextBlock &block);
    bool highlightsLine(const QTextBlock &block) const;
    int stampOf(const QTextBlock &block) const;

    RuleEditor &m_editor;
    int m_generation = 0;
    int m_currentBlock = 0;
    bool m_drawsText = true;
    bool m_insideEdit = false;
    bool m_colouring = false;
};
