// SPDX-License-Identifier: GPL-3.0-or-later
// The console under the editor: what Verificar and Subir say, and the way back to an error.
#include "app/window/consolepane.h"

#include "base/terminaltext.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace {

const QColor brightInk(Qt::white);
const QColor dimmedInk(0x7a, 0x7a, 0x7a);

// White (or grey) on black, in every colour group and in the roles through which the
// style draws the pane, its frame and its scroll bars: the same pixels a style sheet of
// those two colours gives, without the style-sheet style the toolkit builds for one.
void paintBlack(QWidget *pane, const QColor &ink)
{
    QPalette palette = pane->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, Qt::black);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, ink);
    pane->setPalette(palette);
}

// Copy and select all: with the focus in the console they act on the console, while the
// menu's "Copiar" and "Seleccionar todo" keep acting on the editor.
bool isConsoleKey(const QKeyEvent *key)
{
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
}

} // namespace

ConsolePane::ConsolePane(const QFont &font, QWidget *parent) : QPlainTextEdit(parent)
{
    setMinimumHeight(100);
    setFont(font);
    setReadOnly(true);
    paintBlack(this, brightInk);
    setAccessibleName(QStringLiteral("Consola"));
    setAccessibleDescription(QStringLiteral("Mensajes de verificación y de subida"));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void ConsolePane::append(const QString &text)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(TerminalText::escape(text, TerminalText::Style::Console));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ConsolePane::appendLine(const QString &message)
{
    append(message + QLatin1Char('\n'));
}

void ConsolePane::reset()
{
    clear();
    m_errorBlock = -1;
    setDimmed(false);
    emit cleared();
}

void ConsolePane::noteErrorOnLastLine(int line, int column)
{
    // The text ends with a line break, after which an empty block stands.
    m_errorBlock = blockCount() - 2;
    m_errorLine = line;
    m_errorColumn = column;
}

void ConsolePane::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    paintBlack(this, dimmed ? dimmedInk : brightInk);
}

bool ConsolePane::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && isConsoleKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void ConsolePane::keyPressEvent(QKeyEvent *event)
{
    if (!isConsoleKey(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy))
        copy();
    else
        selectAll();
}

void ConsolePane::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_errorBlock >= 0 && cursorForPosition(event->pos()).blockNumber() == m_errorBlock)
        emit errorLineChosen(m_errorLine, m_errorColumn);
    QPlainTextEdit::mouseDoubleClickEvent(event);
}
