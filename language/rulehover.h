// SPDX-License-Identifier: GPL-3.0-or-later
// What hovering over a line shows: its error and how to mend it, or what its rule compiles to
// and the warnings it has.
#pragma once

#include "language/diagnostic.h"
#include "language/routingcheck.h"

#include <QString>
#include <QStringView>
#include <QVector>

struct Hover
{
    TextRange range;                 // the line, or the part of it its error is about
    QString description;             // what a valid rule compiles to; empty otherwise
    QVector<Diagnostic> diagnostics; // the line's error, or its warnings

    bool isEmpty() const { return description.isEmpty() && diagnostics.isEmpty(); }
    // All of it as plain lines: the description, then each diagnostic's message ("Aviso: "
    // before a warning's) followed by its hint.
    QString text() const;
};

class RuleHover
{
public:
    // The hover at column of a block, over the line that holds the column (its end
    // included). text, block, firstLine and warnings as for BlockDiagnostics::of. With
    // showErrors false, a wrong line shows nothing (the window waits while a line is typed).
    static Hover at(QStringView text, int block, int column, int firstLine,
                    const QVector<RoutingCheck::Warning> &warnings, bool showErrors = true);
};
