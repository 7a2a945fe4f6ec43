// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor; the editor paints it.
#include "linenumberarea.h"

#include "ruleeditor.h"

LineNumberArea::LineNumberArea(RuleEditor *editor) : QWidget(editor), m_editor(editor)
{
    setAccessibleName(QStringLiteral("Números de línea"));
}

QSize LineNumberArea::sizeHint() const
{
    return QSize(m_editor->lineNumberAreaWidth(), 0);
}

void LineNumberArea::paintEvent(QPaintEvent *event)
{
    m_editor->paintLineNumbers(event);
}
