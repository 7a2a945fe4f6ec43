// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's document layout: a block gets its colours before it is first laid out,
// and a change inside one block repaints that block alone.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

#include <functional>

// Two things the plain layout does at a cost the editor cannot afford on every key or page:
// it takes a change to end at from + removed + added, so a change that ends inside a block
// (a key, or new colours of a block) reaches into the next block, which lays out again the
// blocks between and repaints the whole view; and colours set on a block that is already
// laid out lay it out a second time.
class RuleDocumentLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    // prepare(block) gives a block its colours, when they are stale, right before it is laid
    // out; it may call setFormats() on the block's layout and nothing else, and says whether
    // it did.
    using Prepare = std::function<bool(const QTextBlock &)>;

    explicit RuleDocumentLayout(QTextDocument *document);
    void setPrepare(Prepare prepare) { m_prepare = std::move(prepare); }

    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    Prepare m_prepare;
    bool m_preparing = false;
    QTextBlock m_prepared; // while preparing: the block
};
