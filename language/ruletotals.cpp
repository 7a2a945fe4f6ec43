// SPDX-License-Identifier: GPL-3.0-or-later
// Counts over a document's blocks that follow each block's facts, with no walk over the
// document: lines Verificar would reject, lines beyond one per block, rules per device.
#include "language/ruletotals.h"

void RuleTotals::count(const BlockFacts &facts, int sign)
{
    m_errors += sign * facts.errors();
    m_extraLines += sign * facts.extraLines();
    for (int i = 0; i < facts.lines(); ++i) {
        const LineFacts &line = facts.line(i);
        if (line.send || line.receive)
            m_rules[line.device] += sign;
    }
}

QVector<int> RuleTotals::devicesWithRules() const
{
    QVector<int> devices;
    for (int id = 0; id < int(m_rules.size()); ++id) {
        if (m_rules[size_t(id)] > 0)
            devices.append(id);
    }
    return devices;
}
