// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor knows about one block of its document: how many lines it holds, how many
// of them Verificar would reject, its routing warnings, and whether its colours are current.
#pragma once

#include "routingcheck.h"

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
        int errors = 0;     // lines Verificar would reject
        int warnings = 0;   // routing warnings
        int extraLines = 0; // lines beyond one per block (VT, FF, LINE SEPARATOR and the like)
    };

    explicit LineState(std::shared_ptr<Totals> totals) : m_totals(std::move(totals)) {}
    ~LineState() override;

    // After the block's text has been read again.
    void setCounts(int errors, int extraLines);
    // Warnings of the block's lines; their line counts from 0 within the block, so that they
    // stay right when lines are added or removed above it.
    void setWarnings(const QVector<RoutingCheck::Warning> &warnings);

    int errors() const { return m_errors; }
    int extraLines() const { return m_extraLines; }
    const QVector<RoutingCheck::Warning> &warnings() const { return m_warnings; }

    // The editor's format generation the block's colours show; anything else is stale.
    int formatted = -1;

private:
    std::shared_ptr<Totals> m_totals;
    int m_errors = 0;
    int m_extraLines = 0;
    QVector<RoutingCheck::Warning> m_warnings;
};
