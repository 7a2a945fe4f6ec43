// SPDX-License-Identifier: GPL-3.0-or-later
// A rule document held as blocks, each with its facts, edited in place: what the language
// server keeps of each open document.
#pragma once

#include "language/blockfacts.h"
#include "language/diagnostic.h"
#include "language/routingcheck.h"
#include "language/ruletotals.h"
#include "language/textrange.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

// An edit reads again only the blocks it touches. What depends on the whole document (line
// numbers after a block of several lines, the routing warnings) is worked out again when
// asked for after an edit, from the facts kept, without reading any text again.
class RuleDocument
{
public:
    explicit RuleDocument(QStringView text = {});

    void setText(QStringView text);
    // Replaces the text from one position to another by text. Positions outside the document
    // are taken to its nearest place; from and to may come in either order.
    void replace(TextPosition from, TextPosition to, QStringView text);
    // The whole exact text.
    QString text() const;

    // Never less than one: an empty document is one empty block.
    int blockCount() const { return int(m_blocks.size()); }
    QStringView blockText(int block) const { return m_blocks[size_t(block)].text; }
    const BlockFacts &facts(int block) const { return m_blocks[size_t(block)].facts; }
    const RuleTotals &totals() const { return m_totals; }
    // The number of the block's first line, as the verification pass counts lines from 1.
    int firstLineOf(int block) const;
    // The nearest position inside the document.
    TextPosition clamp(TextPosition position) const;

    // Every routing warning, ordered by line.
    const QVector<RoutingCheck::Warning> &warnings() const;
    // The block's warnings, their lines counting from 0 within the block.
    QVector<RoutingCheck::Warning> warningsOf(int block) const;
    // Every error and warning of the document, in order; only the blocks that have one are
    // read again.
    QVector<Diagnostic> diagnostics() const;

private:
    enum class Terminator : unsigned char { None, LF, CR, CRLF };
    struct Block
    {
        QString text;
        Terminator terminator = Terminator::None;
        BlockFacts facts;
    };

    // The blocks of text, the last one ended by last.
    std::vector<Block> split(QStringView text, Terminator last) const;
    void edited();

    std::vector<Block> m_blocks;
    RuleTotals m_totals;
    // Worked out again when asked for after an edit.
    mutable std::vector<int> m_firstLines;
    mutable bool m_firstLinesStale = true;
    mutable RoutingCheck m_routing; // kept for its room
    mutable QVector<RoutingCheck::Warning> m_warnings;
    mutable bool m_warningsStale = true;
};
