// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor keeps on one block of its document that holds a rule, an error or more
// than one line: the language's facts of the block and its routing warnings.
#pragma once

#include "language/blockfacts.h"
#include "language/routingcheck.h"
#include "language/ruletotals.h"

#include <QTextBlockUserData>
#include <QVector>

#include <memory>

// Kept on the block itself, so it follows the block through edits elsewhere and goes with it
// when the block is removed; the totals of the document follow without a walk over it.
class LineState : public QTextBlockUserData
{
public:
    struct Totals
    {
        RuleTotals rules;  // lines Verificar would reject, lines beyond one per block, devices
        int warnings = 0;  // routing warnings
    };

    explicit LineState(std::shared_ptr<Totals> totals) : m_totals(std::move(totals)) {}
    ~LineState() override;

    // After the block's text has been read again.
    void setFacts(const BlockFacts &facts);
    // Warnings of the block's lines; their line counts from 0 within the block, so that they
    // stay right when lines are added or removed above it.
    void setWarnings(const QVector<RoutingCheck::Warning> &warnings);

    const BlockFacts &facts() const { return m_facts; }
    int errors() const { return m_facts.errors(); }
    int extraLines() const { return m_facts.extraLines(); }
    const QVector<RoutingCheck::Warning> &warnings() const { return m_warnings; }

private:
    std::shared_ptr<Totals> m_totals;
    BlockFacts m_facts;
    QVector<RoutingCheck::Warning> m_warnings;
};
