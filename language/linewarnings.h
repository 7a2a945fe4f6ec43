// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings a document's lines give by themselves, beside the routing's: a line skipped
// although it looks like a rule, and action names of both lists in one document.
#pragma once

#include "base/chunkedlist.h"
#include "language/blockfacts.h"
#include "language/routingcheck.h"

#include <climits>

// - a line the verification pass ignores that looks like a rule without its arrow
//   (RuleLikeLine) is warned of, and stays ignored;
// - when the receive rules name actions of the English list and of the Spanish list (EQ and
//   Vol are in both), each action of the list named less often (on a tie, the one named
//   first later) is warned of: from code 13 on the two lists give a code to different
//   actions, so a device reads the names of one of them wrongly.
// The warnings take the kinds RuleLike and MixedActions of RoutingCheck::Warning, so that
// every view shows them with the routing's.
class LineWarnings
{
public:
    using Warning = RoutingCheck::Warning;

    // Takes one line, text, as the verification pass reads it (rule); lines come in
    // ascending order.
    void add(int line, const RuleLine &rule, QStringView text)
    {
        add(line, LineFacts::noteOf(rule, text), quint8(rule.receive.action()));
    }
    // The same for a line whose facts are kept.
    void add(int line, const LineFacts &facts) { add(line, facts.note, facts.action); }
    // Forgets every line added, keeping the room they took.
    void clear();

    // Every warning of the lines added so far, ordered by line.
    template <typename Visit>
    void forEachWarning(Visit visit) const;
    // The same merged with the routing's, ordered by line; on one line these come first.
    template <typename Visit>
    void forEachWarningWith(const RoutingCheck &routing, Visit visit) const;

    // The words of a RuleLike or MixedActions warning, at to (room for
    // Warning::longestMessage bytes); returns the position after them.
    static char *writeMessage(const Warning &warning, char *to);

private:
    struct [[gnu::packed]] Entry
    {
        int line;
        LineFacts::Note note;
        quint8 action;
    };
    void add(int line, LineFacts::Note note, quint8 action);
    // The list whose actions are warned of, or Note::None when the document keeps to one.
    LineFacts::Note minority() const;
    Warning warningOf(const Entry &entry, LineFacts::Note minority) const;

    ChunkedList<Entry> m_entries;
    int m_english = 0;
    int m_spanish = 0;
    Entry m_firstEnglish = {};
    Entry m_firstSpanish = {};
};

template <typename Visit>
void LineWarnings::forEachWarning(Visit visit) const
{
    const LineFacts::Note warned = minority();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (entry.note == LineFacts::Note::RuleLike || entry.note == warned)
            visit(warningOf(entry, warned));
    }
}

template <typename Visit>
void LineWarnings::forEachWarningWith(const RoutingCheck &routing, Visit visit) const
{
    const LineFacts::Note warned = minority();
    size_t next = 0;
    const auto upTo = [&](int line) {
        for (; next < m_entries.size() && m_entries[next].line <= line; ++next) {
            const Entry &entry = m_entries[next];
            if (entry.note == LineFacts::Note::RuleLike || entry.note == warned)
                visit(warningOf(entry, warned));
        }
    };
    routing.forEachWarning([&](const Warning &warning) {
        upTo(warning.line);
        visit(warning);
    });
    upTo(INT_MAX);
}
