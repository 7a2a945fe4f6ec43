// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's document layout: a block gets its colours before it is first laid out,
// and a change inside one block repaints that block alone.
#include "app/editor/ruledocumentlayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

RuleDocumentLayout::RuleDocumentLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

QRectF RuleDocumentLayout::blockBoundingRect(const QTextBlock &block) const
{
    // A block without lines is laid out by the call below: its colours go in first, so it is
    // laid out once, with them.
    if (m_prepare && !m_preparing && block.isValid() && block.layout()->lineCount() == 0) {
        auto *self = const_cast<RuleDocumentLayout *>(this);
        self->m_preparing = true;
        self->m_prepared = block;
        // New formats mark the block as changed; that change needs no layout of its own, and
        // left pending it would join the next edit's.
        if (m_prepare(block))
            document()->markContentsDirty(block.position(), 1);
        self->m_preparing = false;
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void RuleDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // Only the prepared block's own mark is passed over; anything else still pending goes on.
    if (m_preparing && from >= m_prepared.position()
        && from + qMax(charsRemoved, charsAdded) <= m_prepared.position() + m_prepared.length())
        return;
    // What changed is, in the document as it is now, the added characters; the removed ones
    // are gone. Measuring the change by both would reach past the block it ends in.
    if (charsAdded > 0)
        charsRemoved = 0;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
