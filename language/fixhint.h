// SPDX-License-Identifier: GPL-3.0-or-later
// A short hint, in Spanish, of how to mend a rule line Verificar rejects, and the edit that
// does it when there is one clear edit.
#pragma once

#include "language/linehint.h"
#include "language/ruleline.h"

#include <QStringView>

class FixHint
{
public:
    // For a line and its reading: the real fault first (a look-alike character, a blank, a
    // stray comma, the other rule's arrow, brackets, a comment without "#"), then what the
    // failed check is about: the name meant for a word that is no name, the bounds for a
    // number out of them, the form of what is malformed. Empty for a line without an error.
    // Reads the line a bounded number of times: the cost grows with the line's length, never
    // with its square.
    static LineHint of(QStringView line, const RuleLine &rule);
};
