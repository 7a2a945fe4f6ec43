// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's input and what the pointer shows: hover and tooltips, the wheel's zoom,
// the exact text through the clipboard, input methods and keys with the completion list.
#include "app/editor/ruleeditor.h"

#include "app/editor/completionpopup.h"
#include "app/editor/linenumberarea.h"
#include "app/editor/tiptext.h"

#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QToolTip>

Hover RuleEditor::hoverAt(const QPoint &viewportPoint) const
{
    const QTextBlock block = cursorForPosition(viewportPoint).block();
    if (!block.isValid() || !block.layout())
        return Hover();
    const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
    if (!geometry.contains(viewportPoint))
        return Hover();
    // Only over the text itself, not the blank beside or below it.
    const QPointF local = viewportPoint - geometry.topLeft();
    const QTextLayout *layout = block.layout();
    int position = -1;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (local.y() < line.y() || local.y() >= line.y() + line.height())
            continue;
        if (line.textLength() > 0 && local.x() <= line.x() + line.naturalTextWidth())
            position = line.xToCursor(local.x());
        break;
    }
    if (position < 0)
        return Hover();
    const QString exact = StandIns::exactText(block);
    return RuleHover::at(exact, block.blockNumber(), position, firstLineOf(block), m_model->warningsOf(block),
                         showsErrors(block));
}

QString RuleEditor::hoverTextAt(const QPoint &viewportPoint) const
{
    return hoverAt(viewportPoint).text();
}

QVector<Diagnostic> RuleEditor::diagnosticsBeside(int gutterY) const
{
    return m_lineNumbers->diagnosticsBeside(gutterY);
}

bool RuleEditor::event(QEvent *event)
{
    // Before it first shows: the editor is made in the application's font and usually given
    // its own right after, and measuring the gutter's digits in a font never shown would
    // load that font's glyphs for nothing (a font change measures them again anyway).
    if (event->type() == QEvent::Polish)
        updateLineNumberAreaWidth();
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPoint inViewport = viewport()->mapFrom(this, help->pos());
        const QString text = TipText::html(hoverAt(inViewport));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QPlainTextEdit::event(event);
}

void RuleEditor::wheelEvent(QWheelEvent *event)
{
    // Ctrl and the wheel zoom, as in every editor.
    if (event->modifiers() & Qt::ControlModifier) {
        const int steps = event->angleDelta().y() / 120;
        if (steps > 0)
            zoomIn(steps);
        else if (steps < 0)
            zoomOut(-steps);
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

QMimeData *RuleEditor::createMimeDataFromSelection() const
{
    auto *mime = new QMimeData;
    mime->setText(StandIns::exactText(textCursor()));
    return mime;
}

void RuleEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    StandIns::insert(cursor, source->text());
    ensureCursorVisible();
}

// Typed text that a paragraph break of the document would replace goes in exactly. Which
// keys type anything at all is Qt's rule for a text edit.
bool RuleEditor::typesStandIns(const QKeyEvent *event) const
{
    const QString text = event->text();
    if (isReadOnly() || !StandIns::needStandIns(text))
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    const QChar first = text.at(0);
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first.category() == QChar::Other_Format
        || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

void RuleEditor::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->replacementLength() != 0 || !StandIns::needStandIns(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
    } else {
        QTextCursor cursor = textCursor();
        StandIns::insert(cursor, event->commitString());
        setTextCursor(cursor);
        QInputMethodEvent preedit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&preedit);
    }
    // The text being composed is Qt's to draw, and so is its line while it lasts.
    m_colours.recolourLine(textCursor().blockNumber());
}

void RuleEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_completion->takeKey(event))
        return;
    if (typesStandIns(event)) {
        QTextCursor cursor = textCursor();
        StandIns::insert(cursor, event->text());
        setTextCursor(cursor);
        event->accept();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (typed || event->key() == Qt::Key_Backspace)
        m_completion->offer(model().totals());
    else
        m_completion->hide();
}
