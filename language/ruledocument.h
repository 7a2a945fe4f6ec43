// SPDX-License-Identifier: GPL-3.0-or-later
// The one model of a rule document that the editor, the language server and the map read:
// its blocks, what each line of them is, and what follows from the whole (line numbers, the
// rules of each device, the routing warnings).
#pragma once

#include "base/textblocks.h"
#include "language/blockfacts.h"
#include "language/diagnostic.h"
#include "language/linewarnings.h"
#include "language/routingcheck.h"
#include "language/ruletotals.h"
#include "language/textrange.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

// An edit reads again only the blocks it touches. Line numbers after a block of several lines
// are counted again when asked for, from the first block an edit moved, and only as far as
// asked. The routing warnings depend on the whole document: checkRouting() works them out
// from the facts kept, reading no text; until then every block keeps the warnings it had,
// and a block an edit read again has none. The questions about the whole document
// (warnings(), diagnostics()) check first when an edit came since.
class RuleDocument
{
public:
    // Where the text of a document lives when another holds it (the editor's QTextDocument):
    // the model then keeps only what it learned from the text, and asks for a block's exact
    // text when a question needs it.
    class TextSource
    {
    public:
        virtual ~TextSource() = default;
        virtual QString blockText(int block) const = 0;
    };

    // A line holding a valid rule: its block, its index among the block's lines and its
    // number as the verification pass counts lines.
    struct RulePlace
    {
        int block = 0;
        int index = 0;
        int line = 0;
        bool operator==(const RulePlace &other) const
        {
            return block == other.block && index == other.index && line == other.line;
        }
    };

    explicit RuleDocument(QStringView text = {});
    // A document whose text source holds; its blocks break at LF only. Edits come as whole
    // blocks (replaceBlocks()).
    explicit RuleDocument(const TextSource *source);

    void setText(QStringView text);
    // Replaces the text from one position to another by text. Positions outside the document
    // are taken to its nearest place; from and to may come in either order. Only for a
    // document that holds its text.
    void replace(TextPosition from, TextPosition to, QStringView text);
    // Replaces count blocks from first by the blocks of text (the exact text of the new
    // blocks, parted by LF): the last of them ends as the last block replaced did.
    void replaceBlocks(int first, int count, QStringView text);
    // The whole exact text.
    QString text() const;

    // Never less than one: an empty document is one empty block.
    int blockCount() const { return int(m_blocks.size()); }
    // The block's exact text, without its terminator.
    QString blockText(int block) const;
    const BlockFacts &facts(int block) const { return m_blocks[size_t(block)].facts; }
    const RuleTotals &totals() const { return m_totals; }
    // The number of the block's first line, as the verification pass counts lines from 1.
    int firstLineOf(int block) const;
    // The block holding a line, by its number; -1 when there is no such line.
    int blockOfLine(int line) const;
    // The nearest position inside the document.
    TextPosition clamp(TextPosition position) const;

    // What a line is, read again from its text: its kind, records and fault; its parts go to
    // parts. index counts the block's lines from 0.
    RuleLine rule(int block, int index, RulePartSink *parts = nullptr) const;

    // The line of the device's first rule of its own (a send rule it sends, a receive rule it
    // receives); 0 when it has none.
    int firstRuleLine(int device) const;
    // Every rule of the device's own, in document order.
    QVector<RulePlace> rulesOf(int device) const;
    // Calls visit(place, facts) for each line holding a valid rule, in document order, until
    // visit returns false. Reads no text.
    template <typename Visit>
    void forEachRule(Visit visit) const;

    // Works the routing warnings out again, with those the lines give by themselves
    // (LineWarnings); returns the blocks whose warnings changed.
    QVector<int> checkRouting() const;
    bool routingChecked() const { return !m_routingStale; }
    // Every warning, the routing's and the lines' own, ordered by line.
    QVector<RoutingCheck::Warning> warnings() const;
    // The routing check behind the warnings, for what else it answers about the same lines
    // (which sensors a device takes from a sender).
    const RoutingCheck &routing() const
    {
        ensureRouting();
        return m_routing;
    }
    // The block's warnings, their lines counting from 0 within the block.
    QVector<RoutingCheck::Warning> warningsOf(int block) const;
    // The same as of the last check, and how many there were in all, without checking.
    const QVector<RoutingCheck::Warning> &checkedWarningsOf(int block) const
    {
        return m_blocks[size_t(block)].warnings;
    }
    int checkedWarningCount() const { return m_warningCount; }
    // The errors of the block's lines and its warnings as of the last check, in line order.
    QVector<Diagnostic> diagnosticsOf(int block) const;
    // Every error and warning of the document, in order; only the blocks that have one are
    // read again.
    QVector<Diagnostic> diagnostics() const;

private:
    using Terminator = TextBlocks::Terminator;
    struct Block
    {
        QString text; // null when a source holds the text
        Terminator terminator = Terminator::None;
        BlockFacts facts;
        mutable QVector<RoutingCheck::Warning> warnings; // as of the last check
    };

    // The blocks of text, the last one ended by last.
    std::vector<Block> split(QStringView text, Terminator last) const;
    void splice(int first, int count, std::vector<Block> blocks);
    void ensureRouting() const;

    const TextSource *m_source = nullptr;
    std::vector<Block> m_blocks;
    RuleTotals m_totals;
    // The first line of each block, right for the first m_firstLinesKnown blocks.
    mutable std::vector<int> m_firstLines;
    mutable size_t m_firstLinesKnown = 0;
    mutable RoutingCheck m_routing; // kept for its room
    mutable LineWarnings m_lineWarnings;
    mutable int m_warningCount = 0;
    mutable bool m_routingStale = true;
};

template <typename Visit>
void RuleDocument::forEachRule(Visit visit) const
{
    int line = 1;
    for (int block = 0; block < blockCount(); ++block) {
        const BlockFacts &blockFacts = facts(block);
        for (int i = 0; i < blockFacts.lines(); ++i) {
            const LineFacts &lineFacts = blockFacts.line(i);
            if ((lineFacts.send || lineFacts.receive) && !visit(RulePlace{block, i, line + i}, lineFacts))
                return;
        }
        line += blockFacts.lines();
    }
}
