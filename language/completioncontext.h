// SPDX-License-Identifier: GPL-3.0-or-later
// Which words fit where the cursor stands in a rule being typed.
#pragma once

#include <QStringList>
#include <QStringView>

class CompletionContext
{
public:
    enum class Kind { None, Sensor, Action, Device };

    // What fits at the end of textBeforeCursor (the line up to the cursor): a sensor after
    // "->", after "," in a send rule's sensor list (before its ":") or after "<-"; an action
    // after "@"; a device ID at the start of the line, among a send rule's destinations
    // (after its ":", a "," or a range's "-") and as a receive rule's sender (after its ":").
    // prefixLength receives the length of the word already begun; a device ID is begun with
    // digits only.
    static Kind at(QStringView textBeforeCursor, int *prefixLength);

    // The words of a kind: the sensors in table order; the actions with the Spanish list
    // first and then the English words it does not hold. Device IDs depend on the document:
    // none here.
    static QStringList words(Kind kind);
};
