// SPDX-License-Identifier: GPL-3.0-or-later
// The hint of a failed verification on the bar under the console, and its "Corregir".
#include "app/window/mainwindow.h"

#include "app/editor/quickfix.h"
#include "app/editor/ruleeditor.h"
#include "app/window/consolepane.h"
#include "app/window/hintbar.h"
#include "app/editor/tiptext.h"

#include <QTextCursor>
#include <QVBoxLayout>

HintBar *MainWindow::hint_bar()
{
    if (m_hintBar)
        return m_hintBar;
    m_hintBar = new HintBar;
    m_hintBar->hide();
    // Under the splitter, so under the console, whatever share of the window it takes.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(m_hintBar);
    m_hintBar->setFixAllowed(!busy());
    connect(this, &MainWindow::busy_changed, m_hintBar, [this](bool busy) { m_hintBar->setFixAllowed(!busy); });
    // A console emptied for a new document or a new verification takes its hint with it.
    connect(m_console, &ConsolePane::cleared, m_hintBar, &QWidget::hide);
    connect(m_hintBar, &HintBar::fixChosen, this, &MainWindow::apply_hint_fix);
    return m_hintBar;
}

void MainWindow::show_hint(const VerificationResult &result)
{
    if (!result.error || result.hint.isEmpty()) {
        if (m_hintBar)
            m_hintBar->hide();
        return;
    }
    m_hintFix.reset();
    if (const TextFix *fix = result.fix())
        m_hintFix = *fix;
    m_hintLine = result.errorLine;
    hint_bar()->showHint(TipText::windowHint(result.hint), m_hintFix ? m_hintFix->title() : QString());
}

// The fix speaks of the text verified: the bar withdraws it at the first edit, so its place
// on the error's line still holds.
void MainWindow::apply_hint_fix()
{
    if (!m_hintFix || busy() || m_hintBar->isStale())
        return;
    const QTextCursor line = m_editor->cursorAtLine(m_hintLine);
    if (line.isNull())
        return;
    // Made as Ctrl+. makes a fix, in the columns of the line's block: one step to undo.
    TextFix fix = *m_hintFix;
    fix.start += line.positionInBlock();
    QuickFix::apply(*m_editor, line.position(), fix);
    m_hintFix.reset();
    m_hintBar->hide();
    m_editor->setFocus(Qt::OtherFocusReason);
}
