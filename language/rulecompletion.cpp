// SPDX-License-Identifier: GPL-3.0-or-later
// The words offered where the cursor stands: sensors, actions, or the devices that have rules.
#include "language/rulecompletion.h"

#include "language/linewalker.h"

Completion RuleCompletion::at(QStringView text, int block, int column, const RuleTotals &totals)
{
    Completion completion;
    column = qBound(0, column, int(text.size()));
    // Only the line the cursor is on, when the block holds several.
    const qsizetype start = LineWalker::lineStart(text, column);
    int prefixLength = 0;
    completion.kind = CompletionContext::at(text.mid(start, column - start), &prefixLength);
    completion.range = {{block, column - prefixLength}, {block, column}};
    if (completion.kind == CompletionContext::Kind::Device) {
        for (int device : totals.devicesWithRules())
            completion.words.append(QString::number(device));
    } else {
        completion.words = CompletionContext::words(completion.kind);
    }
    return completion;
}
