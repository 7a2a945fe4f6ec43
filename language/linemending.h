// SPDX-License-Identifier: GPL-3.0-or-later
// Slips that can stand anywhere in a rule line, and that are its real fault whatever check
// failed first: a look-alike or invisible character, a comment begun with "//", blanks
// inside the rule, the other rule's arrow, the parts of a rule in the wrong order.
#pragma once

#include "language/linehint.h"
#include "language/ruleline.h"

#include <QStringView>

class LineMending
{
public:
    // Each is empty (no text) when the slip is not there. Each looks at the line a bounded
    // number of times.
    static LineHint lookAlikes(QStringView line, const RuleLine &rule);
    static LineHint commentMarker(QStringView line);
    static LineHint blanks(QStringView line);
    static LineHint arrow(QStringView line);
    static LineHint order(QStringView line);

    // The line is a rule Verificar accepts.
    static bool verifies(QStringView line);
    // The end of the rule before its comment: the first "#", or the line's end.
    static int ruleEnd(QStringView line);
};
