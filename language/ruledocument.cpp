// SPDX-License-Identifier: GPL-3.0-or-later
// The one model of a rule document that the editor, the language server and the map read:
// its blocks, what each line of them is, and what follows from the whole (line numbers, the
// rules of each device, the routing warnings).
#include "language/ruledocument.h"

#include "language/blockdiagnostics.h"

#include <algorithm>

RuleDocument::RuleDocument(QStringView text)
{
    setText(text);
}

RuleDocument::RuleDocument(const TextSource *source) : m_source(source)
{
    setText({});
}

void RuleDocument::setText(QStringView text)
{
    m_blocks = split(text, Terminator::None);
    m_totals = RuleTotals();
    for (const Block &block : m_blocks)
        m_totals.add(block.facts);
    m_firstLines = std::vector<int>();
    m_firstLinesKnown = 0;
    m_warningCount = 0;
    m_routingStale = true;
}

std::vector<RuleDocument::Block> RuleDocument::split(QStringView text, Terminator last) const
{
    std::vector<Block> blocks;
    const auto add = [&](QStringView piece, Terminator terminator) {
        blocks.push_back({m_source ? QString() : piece.toString(), terminator, BlockFacts::read(piece), {}});
    };
    // Text after the last break, even none, is the block that last ends.
    TextBlocks::forEach(text, add, last);
    return blocks;
}

void RuleDocument::replace(TextPosition from, TextPosition to, QStringView text)
{
    Q_ASSERT(!m_source);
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
    splice(from.block, to.block - from.block + 1, vanished ? std::vector<Block>() : split(body, ending));
}

void RuleDocument::replaceBlocks(int first, int count, QStringView text)
{
    first = qBound(0, first, blockCount() - 1);
    count = qBound(1, count, blockCount() - first);
    splice(first, count, split(text, m_blocks[size_t(first + count - 1)].terminator));
}

// Puts blocks in place of count blocks from first, keeping the totals, the known first lines
// and the count of warnings right.
void RuleDocument::splice(int first, int count, std::vector<Block> blocks)
{
    int linesBefore = 0;
    for (int b = first; b < first + count; ++b) {
        const Block &block = m_blocks[size_t(b)];
        m_totals.remove(block.facts);
        m_warningCount -= int(block.warnings.size());
        linesBefore += block.facts.lines();
    }
    int linesAfter = 0;
    for (const Block &block : blocks) {
        m_totals.add(block.facts);
        linesAfter += block.facts.lines();
    }
    // The blocks up to the first changed one keep their first lines, and so do the rest when
    // no line came or went.
    if (size_t(count) != blocks.size() || linesBefore != linesAfter)
        m_firstLinesKnown = std::min(m_firstLinesKnown, size_t(first) + 1);
    // Blocks that stay in number are assigned in place; only the difference moves the rest.
    const size_t removed = size_t(count);
    const size_t kept = std::min(removed, blocks.size());
    const auto at = m_blocks.begin() + first;
    std::move(blocks.begin(), blocks.begin() + long(kept), at);
    if (blocks.size() > removed)
        m_blocks.insert(at + long(kept), std::make_move_iterator(blocks.begin() + long(kept)),
                        std::make_move_iterator(blocks.end()));
    else
        m_blocks.erase(at + long(kept), at + long(removed));
    m_routingStale = true;
}

QString RuleDocument::blockText(int block) const
{
    return m_source ? m_source->blockText(block) : m_blocks[size_t(block)].text;
}

QString RuleDocument::text() const
{
    QString whole;
    for (int block = 0; block < blockCount(); ++block)
        whole += blockText(block) + TextBlocks::text(m_blocks[size_t(block)].terminator);
    return whole;
}

TextPosition RuleDocument::clamp(TextPosition position) const
{
    if (position.block < 0)
        return {0, 0};
    if (position.block >= blockCount())
        return {blockCount() - 1, int(blockText(blockCount() - 1).size())};
    position.column = qBound(0, position.column, int(blockText(position.block).size()));
    return position;
}

int RuleDocument::firstLineOf(int block) const
{
    if (m_totals.extraLines() == 0)
        return block + 1;
    if (m_firstLines.size() != m_blocks.size())
        m_firstLines.resize(m_blocks.size());
    if (m_firstLinesKnown == 0) {
        m_firstLines[0] = 1;
        m_firstLinesKnown = 1;
    }
    for (size_t b = m_firstLinesKnown; b <= size_t(block); ++b)
        m_firstLines[b] = m_firstLines[b - 1] + m_blocks[b - 1].facts.lines();
    m_firstLinesKnown = std::max(m_firstLinesKnown, size_t(block) + 1);
    return m_firstLines[size_t(block)];
}

int RuleDocument::blockOfLine(int line) const
{
    const int last = blockCount() - 1;
    if (line < 1 || line >= firstLineOf(last) + facts(last).lines())
        return -1;
    if (m_totals.extraLines() == 0)
        return line - 1;
    const auto after = std::upper_bound(m_firstLines.begin(), m_firstLines.end(), line);
    return int(after - m_firstLines.begin()) - 1;
}

RuleLine RuleDocument::rule(int block, int index, RulePartSink *parts) const
{
    RuleLine found;
    BlockFacts::forEachLine(blockText(block), [&](int i, QStringView line, int) {
        if (i == index)
            found = RuleLine::read(line, parts);
    });
    return found;
}

int RuleDocument::firstRuleLine(int device) const
{
    int found = 0;
    forEachRule([&](const RulePlace &place, const LineFacts &facts) {
        if (facts.device == device)
            found = place.line;
        return found == 0;
    });
    return found;
}

QVector<RuleDocument::RulePlace> RuleDocument::rulesOf(int device) const
{
    QVector<RulePlace> found;
    forEachRule([&](const RulePlace &place, const LineFacts &facts) {
        if (facts.device == device)
            found.append(place);
        return true;
    });
    return found;
}

QVector<int> RuleDocument::checkRouting() const
{
    m_routing.clear();
    m_lineWarnings.clear();
    int line = 1;
    for (const Block &block : m_blocks) {
        const BlockFacts &facts = block.facts;
        for (int i = 0; i < facts.lines(); ++i) {
            m_routing.add(line + i, facts.line(i));
            m_lineWarnings.add(line + i, facts.line(i));
        }
        line += facts.lines();
    }
    // The warnings come in line order: each block takes those of its lines, at their exact
    // size, and only a block whose warnings differ is written.
    QVector<int> changed;
    std::vector<RoutingCheck::Warning> own;
    size_t block = 0;
    int blockLine = 1;
    const auto settle = [&](size_t b) {
        const QVector<RoutingCheck::Warning> &kept = m_blocks[b].warnings;
        if (own.empty() && kept.isEmpty())
            return;
        if (!std::equal(own.begin(), own.end(), kept.begin(), kept.end())) {
            m_blocks[b].warnings = QVector<RoutingCheck::Warning>(own.begin(), own.end());
            changed.append(int(b));
        }
        own.clear();
    };
    int count = 0;
    m_lineWarnings.forEachWarningWith(m_routing, [&](RoutingCheck::Warning warning) {
        while (warning.line >= blockLine + m_blocks[block].facts.lines()) {
            settle(block);
            blockLine += m_blocks[block].facts.lines();
            ++block;
        }
        warning.line -= blockLine;
        own.push_back(warning);
        ++count;
    });
    for (; block < m_blocks.size(); ++block)
        settle(block);
    m_warningCount = count;
    m_routingStale = false;
    return changed;
}

void RuleDocument::ensureRouting() const
{
    if (m_routingStale)
        checkRouting();
}

QVector<RoutingCheck::Warning> RuleDocument::warnings() const
{
    ensureRouting();
    QVector<RoutingCheck::Warning> all;
    all.reserve(m_warningCount);
    for (int block = 0; block < blockCount(); ++block) {
        for (RoutingCheck::Warning warning : m_blocks[size_t(block)].warnings) {
            warning.line += firstLineOf(block);
            all.append(warning);
        }
    }
    return all;
}

QVector<RoutingCheck::Warning> RuleDocument::warningsOf(int block) const
{
    ensureRouting();
    return checkedWarningsOf(block);
}

QVector<Diagnostic> RuleDocument::diagnosticsOf(int block) const
{
    return BlockDiagnostics::of(blockText(block), block, firstLineOf(block), checkedWarningsOf(block));
}

QVector<Diagnostic> RuleDocument::diagnostics() const
{
    ensureRouting();
    QVector<Diagnostic> found;
    found.reserve(m_totals.errors() + m_warningCount);
    for (int block = 0; block < blockCount(); ++block) {
        if (facts(block).errors() > 0 || !checkedWarningsOf(block).isEmpty())
            found += diagnosticsOf(block);
    }
    return found;
}
