// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor; the editor paints it and says what its marks mean.
#include "app/editor/linenumberarea.h"

#include "app/editor/ruleeditor.h"
#include "app/editor/tiptext.h"

#include <QHelpEvent>
#include <QToolTip>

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

bool LineNumberArea::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = TipText::html(m_editor->diagnosticsBeside(help->pos().y()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}
