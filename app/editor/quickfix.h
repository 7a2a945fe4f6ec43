// SPDX-License-Identifier: GPL-3.0-or-later
// The fixes of the error under the cursor, and making one in the editor as one step to undo.
#pragma once

#include "language/textfix.h"

#include <QVector>

class RuleEditor;

class QuickFix
{
public:
    // The fixes of the error on the line holding position (a position in the editor's
    // document), or else of its first warning that has any, each starting in its block's
    // columns; one when the fix is clear, empty when there is nothing to apply. The line being typed counts too: asking is
    // as good as a pause.
    static QVector<TextFix> at(const RuleEditor &editor, int position);
    // Makes fix, one of at(position)'s, in the block holding position, as one step to undo,
    // and leaves the cursor after its new text.
    static void apply(RuleEditor &editor, int position, const TextFix &fix);
    // Makes the one clear fix at position; false, changing nothing, when there is none.
    static bool applyAt(RuleEditor &editor, int position);
};
