// SPDX-License-Identifier: GPL-3.0-or-later
// What the rule editor knows of each block of its document, kept on the blocks, and what it
// works out from that: line numbers, a device's first rule, the totals.
#pragma once

#include "app/editor/linestate.h"

#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>

#include <memory>
#include <vector>

class QTextDocument;

// Work is proportional to what changed: a block is read again only when an edit touched it,
// and its LineState follows it through edits elsewhere.
class BlockStates
{
public:
    explicit BlockStates(QTextDocument *document);
    QTextDocument *document() const { return m_document; }

    const LineState::Totals &totals() const { return *m_totals; }
    // Counts an edit of the document: answers worked out for the text before it no longer hold.
    void countEdit() { ++m_revision; }
    int revision() const { return m_revision; }

    // Every block of a new text, read from the text given, which the document holds.
    void readAll(const QString &text);
    // A block again, after an edit touched it; its colours are stale.
    void read(const QTextBlock &block);

    // The state of a block; null for one without a rule, an error or a second line.
    static LineState *stateOf(const QTextBlock &block) { return static_cast<LineState *>(block.userData()); }
    // The state of a block, made when it has none.
    LineState *stateFor(QTextBlock &block);
    int lineCountOf(const QTextBlock &block) const;
    QVector<RoutingCheck::Warning> warningsOf(const QTextBlock &block) const;

    // Line numbers as the verification pass counts them, from 1.
    int firstLineOf(const QTextBlock &block) const;
    // The line of a device's first rule of its own; 0 when it has none.
    int firstRuleLineOf(int device) const;
    // A cursor at the start of that line; a null cursor when there is no such line.
    QTextCursor cursorAtLine(int lineNumber) const;

private:
    void read(const QTextBlock &block, QStringView exact);

    QTextDocument *m_document;
    std::shared_ptr<LineState::Totals> m_totals;
    int m_revision = 0; // counts the edits
    // The first line of blocks, cached while no line is added or removed above them.
    mutable std::vector<int> m_firstLines;
    mutable int m_firstLinesRevision = -1;
};
