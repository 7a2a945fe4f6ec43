// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor keeps on one block of its document that holds a rule, an error or more
// than one line: the language's facts of the block and its routing warnings.
#include "app/editor/linestate.h"

LineState::~LineState()
{
    m_totals->rules.remove(m_facts);
    setWarnings({});
}

void LineState::setFacts(const BlockFacts &facts)
{
    m_totals->rules.remove(m_facts);
    m_facts = facts;
    m_totals->rules.add(m_facts);
}

void LineState::setWarnings(const QVector<RoutingCheck::Warning> &warnings)
{
    if (warnings.isEmpty() && m_warnings.isEmpty())
        return;
    m_totals->warnings += int(warnings.size()) - int(m_warnings.size());
    m_warnings = warnings;
}
