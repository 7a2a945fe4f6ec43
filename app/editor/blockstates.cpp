// SPDX-License-Identifier: GPL-3.0-or-later
// What the rule editor knows of each block of its document, kept on the blocks, and what it
// works out from that: line numbers, a device's first rule, the totals.
#include "app/editor/blockstates.h"

#include "app/editor/formatstamp.h"
#include "app/editor/standins.h"
#include "language/linewalker.h"

#include <QTextDocument>

#include <algorithm>

BlockStates::BlockStates(QTextDocument *document)
    : m_document(document), m_totals(std::make_shared<LineState::Totals>())
{
}

// Every block of a new text, straight from the text: asking each block for its text would
// search the document for it every time. Each paragraph break of the document is a line
// feed of the text, one character for one, unless a CR joins an LF into one break.
void BlockStates::readAll(const QString &text)
{
    const bool aligned = !text.contains(QLatin1Char('\r'));
    int at = 0;
    for (QTextBlock block = m_document->firstBlock(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (aligned)
            read(block, QStringView(text).mid(at, length));
        else
            read(block);
        at += length + 1;
    }
}

void BlockStates::read(const QTextBlock &block)
{
    read(block, StandIns::exactText(block));
}

// A block without a rule, an error or a second line (a comment, an empty line) keeps no
// state: in a long document that is a good part of its blocks.
void BlockStates::read(const QTextBlock &block, QStringView exact)
{
    const BlockFacts facts = BlockFacts::read(exact);
    QTextBlock changed = block;
    FormatStamp::markStale(changed);
    const LineFacts &first = facts.line(0);
    if (facts.lines() == 1 && facts.errors() == 0 && !first.send && !first.receive) {
        changed.setUserData(nullptr);
        return;
    }
    LineState *state = stateFor(changed);
    state->setFacts(facts);
    // What the routing check said of the old text no longer holds.
    state->setWarnings({});
}

LineState *BlockStates::stateFor(QTextBlock &block)
{
    LineState *state = stateOf(block);
    if (!state) {
        state = new LineState(m_totals);
        block.setUserData(state);
    }
    return state;
}

int BlockStates::lineCountOf(const QTextBlock &block) const
{
    const LineState *state = stateOf(block);
    return 1 + (state ? state->extraLines() : 0);
}

QVector<RoutingCheck::Warning> BlockStates::warningsOf(const QTextBlock &block) const
{
    const LineState *state = stateOf(block);
    return state ? state->warnings() : QVector<RoutingCheck::Warning>();
}

int BlockStates::firstRuleLineOf(int device) const
{
    for (QTextBlock block = m_document->firstBlock(); block.isValid(); block = block.next()) {
        const LineState *state = stateOf(block);
        if (!state)
            continue;
        const BlockFacts &facts = state->facts();
        for (int line = 0; line < facts.lines(); ++line) {
            const LineFacts &rule = facts.line(line);
            if ((rule.send || rule.receive) && rule.device == device)
                return firstLineOf(block) + line;
        }
    }
    return 0;
}

int BlockStates::firstLineOf(const QTextBlock &block) const
{
    if (m_totals->rules.extraLines() == 0)
        return block.blockNumber() + 1;
    // Some block holds several lines: count them, once per revision of the text.
    if (m_firstLinesRevision != m_revision || int(m_firstLines.size()) != m_document->blockCount()) {
        m_firstLines.clear();
        int line = 1;
        for (QTextBlock b = m_document->firstBlock(); b.isValid(); b = b.next()) {
            m_firstLines.push_back(line);
            line += lineCountOf(b);
        }
        m_firstLinesRevision = m_revision;
    }
    return m_firstLines.at(size_t(block.blockNumber()));
}

QTextCursor BlockStates::cursorAtLine(int lineNumber) const
{
    QTextBlock block = m_document->findBlockByNumber(lineNumber - 1);
    if (m_totals->rules.extraLines() > 0) {
        firstLineOf(m_document->firstBlock());
        const auto after = std::upper_bound(m_firstLines.begin(), m_firstLines.end(), lineNumber);
        block = after == m_firstLines.begin() ? QTextBlock()
                                              : m_document->findBlockByNumber(int(after - m_firstLines.begin()) - 1);
    }
    if (!block.isValid())
        return QTextCursor();
    int position = -1;
    LineWalker::forEach(
        StandIns::exactText(block),
        [&](const LineWalker::Line &line) {
            if (line.number == lineNumber)
                position = block.position() + int(line.offset);
            return line.number < lineNumber;
        },
        firstLineOf(block));
    // The empty line after a break at the end of the block.
    if (position < 0) {
        if (lineNumber >= firstLineOf(block) + lineCountOf(block))
            return QTextCursor();
        position = block.position() + block.length() - 1;
    }
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    return cursor;
}
