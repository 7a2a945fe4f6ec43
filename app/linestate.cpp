// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor knows about one block of its document: how many lines it holds, how many
// of them Verificar would reject, its routing warnings, and whether its colours are current.
#include "linestate.h"

LineState::~LineState()
{
    setCounts(0, 0);
    setWarnings({});
}

void LineState::setCounts(int errors, int extraLines)
{
    m_totals->errors += errors - m_errors;
    m_totals->extraLines += extraLines - m_extraLines;
    m_errors = errors;
    m_extraLines = extraLines;
}

void LineState::setWarnings(const QVector<RoutingCheck::Warning> &warnings)
{
    if (warnings.isEmpty() && m_warnings.isEmpty())
        return;
    m_totals->warnings += int(warnings.size()) - int(m_warnings.size());
    m_warnings = warnings;
}
