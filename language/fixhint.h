// SPDX-License-Identifier: GPL-3.0-or-later
// A short hint, in Spanish, of how to mend a rule line Verificar rejects.
#pragma once

#include "language/ruleline.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class FixHint
{
public:
    // For a line and its reading: the nearest names for a word that is no name, the bounds
    // for a number out of them, the form of what is malformed. Empty for a line without an
    // error.
    static QString of(QStringView line, const RuleLine &rule);

    // The names of candidates nearest to word, in the candidates' order, at most three: those
    // within the fewest typing slips (a few in a long word; case does not count), or else
    // those the word begins with or that begin with it. Empty when none is near.
    static QStringList nearest(QStringView word, const QStringList &candidates);
};
