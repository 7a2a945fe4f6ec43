// SPDX-License-Identifier: GPL-3.0-or-later
// The fixes of the error under the cursor, and making one in the editor as one step to undo.
#include "app/editor/quickfix.h"

#include "app/editor/ruleeditor.h"
#include "language/rulehover.h"

#include <QTextBlock>
#include <QTextCursor>

QVector<TextFix> QuickFix::at(const RuleEditor &editor, int position)
{
    const QTextBlock block = editor.document()->findBlock(position);
    if (!block.isValid())
        return {};
    const QString exact = editor.exactText(block);
    const Hover hover = RuleHover::at(exact, block.blockNumber(), position - block.position(),
                                      editor.firstLineOf(block), editor.blocks().warningsOf(block));
    for (const Diagnostic &diagnostic : hover.diagnostics)
        if (diagnostic.severity == Diagnostic::Severity::Error)
            return diagnostic.fixes;
    // A line without an error may have a warning that names its fix (the arrow of a line
    // that looks like a rule), which the tooltip offers as well.
    for (const Diagnostic &diagnostic : hover.diagnostics)
        if (!diagnostic.fixes.isEmpty())
            return diagnostic.fixes;
    return {};
}

void QuickFix::apply(RuleEditor &editor, int position, const TextFix &fix)
{
    const QTextBlock block = editor.document()->findBlock(position);
    QTextCursor cursor(editor.document());
    cursor.setPosition(block.position() + fix.start);
    cursor.setPosition(block.position() + fix.start + fix.length, QTextCursor::KeepAnchor);
    editor.insertExact(cursor, fix.text);
    editor.setTextCursor(cursor);
}

bool QuickFix::applyAt(RuleEditor &editor, int position)
{
    const QVector<TextFix> fixes = at(editor, position);
    if (fixes.size() != 1)
        return false;
    apply(editor, position, fixes.first());
    return true;
}
