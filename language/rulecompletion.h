// SPDX-License-Identifier: GPL-3.0-or-later
// The words offered where the cursor stands: sensors, actions, or the devices that have rules.
#pragma once

#include "language/completioncontext.h"
#include "language/ruletotals.h"
#include "language/textrange.h"

#include <QStringList>
#include <QStringView>
#include <QVector>

struct Completion
{
    CompletionContext::Kind kind = CompletionContext::Kind::None;
    TextRange range;   // the word already begun, which the chosen word replaces
    QStringList words; // every word that fits there, in the order to offer them, begun or not
};

class RuleCompletion
{
public:
    // The words at column of a block whose exact text is text; totals are the document's, for
    // its devices with rules.
    static Completion at(QStringView text, int block, int column, const RuleTotals &totals);
};
