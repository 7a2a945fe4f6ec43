// SPDX-License-Identifier: GPL-3.0-or-later
// Counts over a document's blocks that follow each block's facts, with no walk over the
// document: lines Verificar would reject, lines beyond one per block, rules per device.
#pragma once

#include "language/blockfacts.h"

#include <QVector>

#include <array>

class RuleTotals
{
public:
    void add(const BlockFacts &facts) { count(facts, 1); }
    void remove(const BlockFacts &facts) { count(facts, -1); }

    int errors() const { return m_errors; }
    int extraLines() const { return m_extraLines; }
    // The devices that have rules of their own (the senders of send rules and the receivers of
    // receive rules), ascending.
    QVector<int> devicesWithRules() const;

private:
    void count(const BlockFacts &facts, int sign);

    int m_errors = 0;
    int m_extraLines = 0;
    std::array<int, 1000> m_rules{}; // valid rules of each device ID
};
