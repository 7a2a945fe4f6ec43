// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor or action a user most likely meant by a word that is none: the same name in
// other letters, a synonym in either language, a slip of typing, never a different action
// because it is close in letters.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class NameSuggestion
{
public:
    struct Suggestion
    {
        // The likeliest first; several only when they are choices, or the same action in the
        // other list (then sameAction is true and the first is the fix).
        QStringList names;
        bool sameAction = false;
        // Why none fits when the word names a numbered name out of its range: "no hay Onda4:
        // hay Onda1, Onda2 y Onda3"; empty otherwise.
        QString note;
    };

    // The sensor meant: another case (T1), swapped letters (xa), a letter for a digit (tl).
    // At most one; none for a name that does not exist (t8), which the full list answers.
    static QString sensor(QStringView word);
    // The action meant by word.
    static Suggestion action(QStringView word);

    // Typing slips (insertion, deletion, substitution, swap of neighbours), case aside, that
    // turn a into b, or limit + 1 when there are more than limit. Costs at most the two
    // lengths' product, and nothing when the lengths differ by more than limit.
    static int typingDistance(QStringView a, QStringView b, int limit);
};
