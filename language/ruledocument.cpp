// SPDX-License-Identifier: GPL-3.0-or-later
// A rule document held as blocks, each with its facts, edited in place: what the language
// server keeps of each open document.
#include "language/ruledocument.h"

#include "language/blockdiagnostics.h"

#include <algorithm>

namespace {

QLatin1String terminatorText(int terminator)
{
    static const char *const texts[] = {"", "\n", "\r", "\r\n"};
    return QLatin1String(texts[terminator]);
}

} // namespace

RuleDocument::RuleDocument(QStringView text)
{
    setText(text);
}

void RuleDocument::setText(QStringView text)
{
    m_blocks = split(text, Terminator::None);
    m_totals = RuleTotals();
    for (const Block &block : m_blocks)
        m_totals.add(block.facts);
    edited();
}

std::vector<RuleDocument::Block> RuleDocument::split(QStringView text, Terminator last) const
{
    std::vector<Block> blocks;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        Terminator terminator = c == QLatin1Char('\n') ? Terminator::LF : Terminator::CR;
        const qsizetype end = i;
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            terminator = Terminator::CRLF;
            ++i;
        }
        const QStringView piece = text.mid(start, end - start);
        blocks.push_back({piece.toString(), terminator, BlockFacts::read(piece)});
        start = i + 1;
    }
    // Text after the last break, even none, is the block that last ends.
    const QStringView piece = text.mid(start);
    blocks.push_back({piece.toString(), last, BlockFacts::read(piece)});
    return blocks;
}

void RuleDocument::replace(TextPosition from, TextPosition to, QStringView text)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    // The changed blocks' new text, and the break that ends the last of them.
    const QString &firstText = m_blocks[size_t(from.block)].text;
    const QString &lastText = m_blocks[size_t(to.block)].text;
    QString body;
    body.reserve(from.column + int(text.size()) + int(lastText.size()) - to.column);
    body.append(firstText.constData(), from.column)
        .append(text.data(), int(text.size()))
        .append(lastText.constData() + to.column, int(lastText.size()) - to.column);
    Terminator ending = m_blocks[size_t(to.block)].terminator;
    // A CR ending the block before and an LF now right after it make one break: the LF that
    // starts the new text, or, when there is no new text, the one that ended the old.
    Terminator &before = m_blocks[size_t(std::max(0, from.block - 1))].terminator;
    const bool afterCR = from.column == 0 && from.block > 0 && before == Terminator::CR;
    bool vanished = false;
    if (afterCR && body.startsWith(QLatin1Char('\n'))) {
        before = Terminator::CRLF;
        body.remove(0, 1);
    } else if (afterCR && body.isEmpty() && ending == Terminator::LF) {
        before = Terminator::CRLF;
        vanished = true;
    }
    // So do a CR at the end of the new text and the LF that ended the old.
    if (!vanished && ending == Terminator::LF && body.endsWith(QLatin1Char('\r'))) {
        body.chop(1);
        ending = Terminator::CRLF;
    }
    std::vector<Block> blocks;
    if (!vanished)
        blocks = split(body, ending);
    for (int b = from.block; b <= to.block; ++b)
        m_totals.remove(m_blocks[size_t(b)].facts);
    for (const Block &block : blocks)
        m_totals.add(block.facts);
    // Blocks that stay in number are assigned in place; only the difference moves the rest.
    const size_t removed = size_t(to.block - from.block + 1);
    const size_t kept = std::min(removed, blocks.size());
    const auto at = m_blocks.begin() + from.block;
    std::move(blocks.begin(), blocks.begin() + long(kept), at);
    if (blocks.size() > removed)
        m_blocks.insert(at + long(kept), std::make_move_iterator(blocks.begin() + long(kept)),
                        std::make_move_iterator(blocks.end()));
    else
        m_blocks.erase(at + long(kept), at + long(removed));
    edited();
}

void RuleDocument::edited()
{
    m_firstLinesStale = true;
    m_warningsStale = true;
}

QString RuleDocument::text() const
{
    QString whole;
    for (const Block &block : m_blocks)
        whole += block.text + terminatorText(int(block.terminator));
    return whole;
}

TextPosition RuleDocument::clamp(TextPosition position) const
{
    if (position.block < 0)
        return {0, 0};
    if (position.block >= blockCount())
        return {blockCount() - 1, int(m_blocks.back().text.size())};
    position.column = qBound(0, position.column, int(m_blocks[size_t(position.block)].text.size()));
    return position;
}

int RuleDocument::firstLineOf(int block) const
{
    if (m_totals.extraLines() == 0)
        return block + 1;
    if (m_firstLinesStale) {
        m_firstLines.resize(m_blocks.size());
        int line = 1;
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            m_firstLines[b] = line;
            line += m_blocks[b].facts.lines();
        }
        m_firstLinesStale = false;
    }
    return m_firstLines[size_t(block)];
}

const QVector<RoutingCheck::Warning> &RuleDocument::warnings() const
{
    if (m_warningsStale) {
        m_routing.clear();
        int line = 1;
        for (const Block &block : m_blocks) {
            const BlockFacts &facts = block.facts;
            for (int i = 0; i < facts.lines(); ++i)
                m_routing.add(line + i, facts.line(i));
            line += facts.lines();
        }
        m_warnings = m_routing.warnings();
        m_warningsStale = false;
    }
    return m_warnings;
}

QVector<RoutingCheck::Warning> RuleDocument::warningsOf(int block) const
{
    const QVector<RoutingCheck::Warning> &all = warnings();
    const int first = firstLineOf(block);
    const int end = first + facts(block).lines();
    auto it = std::lower_bound(all.begin(), all.end(), first,
                               [](const RoutingCheck::Warning &warning, int line) { return warning.line < line; });
    QVector<RoutingCheck::Warning> own;
    for (; it != all.end() && it->line < end; ++it) {
        own.append(*it);
        own.last().line -= first;
    }
    return own;
}

QVector<Diagnostic> RuleDocument::diagnostics() const
{
    QVector<Diagnostic> found;
    const QVector<RoutingCheck::Warning> &all = warnings();
    found.reserve(m_totals.errors() + all.size());
    int next = 0; // the first warning not yet placed
    int line = 1;
    QVector<RoutingCheck::Warning> own;
    for (int block = 0; block < blockCount(); ++block) {
        const BlockFacts &blockFacts = facts(block);
        const int end = line + blockFacts.lines();
        own.clear();
        for (; next < all.size() && all.at(next).line < end; ++next) {
            own.append(all.at(next));
            own.last().line -= line;
        }
        if (blockFacts.errors() > 0 || !own.isEmpty())
            found += BlockDiagnostics::of(blockText(block), block, line, own);
        line = end;
    }
    return found;
}
