// SPDX-License-Identifier: GPL-3.0-or-later
// How to mend a line Verificar rejects: the sentence a user reads and the edits that do it.
#pragma once

#include "language/textfix.h"

#include <QString>
#include <QVector>

struct LineHint
{
    QString text; // the hint in Spanish; empty for a line without an error
    // Empty when nothing can be applied; one edit when the fix is clear; several when the hint
    // names choices ("¿quiso decir Detener o Stop?"), in the hint's order.
    QVector<TextFix> fixes;

    // The one clear fix, or null.
    const TextFix *fix() const { return fixes.size() == 1 ? &fixes.front() : nullptr; }
};
