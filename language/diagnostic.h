// SPDX-License-Identifier: GPL-3.0-or-later
// One thing wrong with a document: a line Verificar rejects, or a rule that never meets.
#pragma once

#include "language/textfix.h"
#include "language/textrange.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Structured up to the view that shows it: the console prints the message, the editor
// underlines the range, the language server and qcfc check --json give the code as well.
struct Diagnostic
{
    enum class Severity { Error, Warning };

    Severity severity = Severity::Error;
    // A short name that never changes: FaultTable's for an error, the routing check's for a
    // warning (FaultTable::warningCode).
    const char *code = "";
    TextRange range; // the part of the line it is about
    int line = 0;    // as the verification pass counts lines, from 1
    QString message; // an error exactly as Verificar prints it; a warning without "Aviso: "
    QString hint;    // how to mend it, or empty
    // The edits the hint names, each starting in the block's columns (as range does); one
    // when the fix is clear.
    QVector<TextFix> fixes;

    // The one clear fix, or null.
    const TextFix *fix() const { return fixes.size() == 1 ? &fixes.front() : nullptr; }

    // How a reader is shown it: the message ("Aviso: " before a warning's when marked), then
    // the hint when there is one.
    enum class Heading { Plain, Marked };
    QString title(Heading heading) const
    {
        return heading == Heading::Marked && severity == Severity::Warning ? QStringLiteral("Aviso: ") + message
                                                                           : message;
    }
    QStringList lines(Heading heading) const
    {
        return hint.isEmpty() ? QStringList{title(heading)} : QStringList{title(heading), hint};
    }
    // The lines joined by a line break; the message itself, not a copy, when that is all.
    QString text(Heading heading) const
    {
        return hint.isEmpty() ? title(heading) : title(heading) + QLatin1Char('\n') + hint;
    }
};
