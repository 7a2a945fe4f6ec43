// SPDX-License-Identifier: GPL-3.0-or-later
// Which words fit where the cursor stands in a rule being typed.
#pragma once

#include <QStringList>
#include <QStringView>

class CompletionContext
{
public:
    enum class Kind { None, Sensor, Action };

    // What fits at the end of textBeforeCursor (the line up to the cursor): a sensor after
    // "->", after "," in a send rule's sensor list (before its ":") or after "<-"; an action
    // after "@". prefixLength receives the length of the word already begun.
    static Kind at(QStringView textBeforeCursor, int *prefixLength);

    // The words of a kind: the sensors in table order; the actions with the Spanish list
    // first and then the English words it does not hold.
    static QStringList words(Kind kind);
};
