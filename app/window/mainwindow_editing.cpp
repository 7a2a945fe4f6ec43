// SPDX-License-Identifier: GPL-3.0-or-later
// The "&Editar" menu: clipboard and undo on the editor, comment toggling, find windows,
// wrapping and text size.
#include "app/window/mainwindow.h"

#include "app/window/findwindow.h"
#include "app/editor/quickfix.h"
#include "app/editor/ruleeditor.h"
#include "app/window/consolepane.h"
#include "language/linewalker.h"
#include "app/window/textsearch.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>

// Builds the "&Editar" menu and carries out its commands on the rule editor. Clipboard, undo and
// select-all entries go straight to the editor's own slots, while comment toggling, fixes, find
// and wrapping pass through the window's methods below. Those that change text work out the new
// text first and then hand it over through insertExact or QuickFix::apply; a search moves only the
// cursor. m_editor must exist before the menu is created, since the entries connect to it and its
// wrap mode is set here, together with the check mark of m_wrapAction.
void MainWindow::create_edit_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Editar"));
    // Every entry acts on the rule editor, even while the console has the focus.
    QAction *undo = menu->addAction(QStringLiteral("Deshacer"), m_editor, &QPlainTextEdit::undo,
                                    QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction *redo = menu->addAction(QStringLiteral("Rehacer"), m_editor, &QPlainTextEdit::redo,
                                    QKeySequence(QStringLiteral("Ctrl+Y")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cortar"), m_editor, &QPlainTextEdit::cut, QKeySequence(QStringLiteral("Ctrl+X")));
    menu->addAction(QStringLiteral("Copiar"), m_editor, &QPlainTextEdit::copy, QKeySequence(QStringLiteral("Ctrl+C")));
    menu->addAction(QStringLiteral("Pegar"), m_editor, &QPlainTextEdit::paste, QKeySequence(QStringLiteral("Ctrl+V")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Comentar/Descomentar"), this, &MainWindow::comment,
                    QKeySequence(QStringLiteral("Ctrl+/")));
    enable_when_idle(menu->addAction(QStringLiteral("Corregir"), this, &MainWindow::edit_fix,
                                     QKeySequence(QStringLiteral("Ctrl+."))));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Seleccionar todo"), m_editor, &QPlainTextEdit::selectAll,
                    QKeySequence(QStringLiteral("Ctrl+A")));
    menu->addAction(QStringLiteral("Buscar"), this, &MainWindow::create_find_window,
                    QKeySequence(QStringLiteral("Ctrl+F")));
    m_wrapAction = menu->addAction(QStringLiteral("Ajustar texto a la ventana"), this, &MainWindow::edit_toggle_wrap,
                                   QKeySequence(QStringLiteral("Alt+Z")));
    m_wrapAction->setCheckable(true);
    // Set along with the wrap mode below so that the two agree from the start. setChecked does not
    // emit triggered, so edit_toggle_wrap does not run here.
    m_wrapAction->setChecked(true);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    menu->addSeparator();
    // The lambda gives the step explicitly: connected directly, zoomIn would take the action's
    // checked flag, false, as its range and zoom by 0.
    QAction *larger = menu->addAction(QStringLiteral("Aumentar tamaño de texto"), m_editor,
                                      [this] { m_editor->zoomIn(1); });
    // Ctrl+= too: on most keyboards "+" needs Shift.
    larger->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    menu->addAction(
        QStringLiteral("Reducir tamaño de texto"), m_editor, [this] { m_editor->zoomOut(1); },
        QKeySequence(QStringLiteral("Ctrl+-")));

    // The signals below tell only of later changes, so the starting state is set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_editor, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(m_editor, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
}

void MainWindow::edit_fix()
{
    // One position serves both the lookup and the fix, so the fix is applied where it was found.
    const int position = m_editor->textCursor().position();
    const QVector<TextFix> fixes = QuickFix::at(*m_editor, position);
    if (fixes.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (fixes.size() == 1) {
        QuickFix::apply(*m_editor, position, fixes.first());
        return;
    }
    // Choices: the user picks one from a menu at the cursor, which is shown, not waited on.
    auto *choices = new QMenu(m_editor);
    // The editor is the menu's parent, so without this every menu of choices would stay in memory
    // until the editor goes.
    choices->setAttribute(Qt::WA_DeleteOnClose);
    choices->setObjectName(QStringLiteral("fixChoices"));
    // position and fix are captured by value: popup() returns at once, and the list of fixes is
    // gone by the time the user picks.
    for (const TextFix &fix : fixes)
        choices->addAction(fix.title(), m_editor, [this, position, fix] { QuickFix::apply(*m_editor, position, fix); });
    choices->popup(m_editor->viewport()->mapToGlobal(m_editor->cursorRect().bottomLeft()));
}

void MainWindow::comment()
{
    QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        return;
    // Each line of the selection is toggled on its own and keeps its terminator, in the
    // exact characters.
    const QString exact = m_editor->exactText(cursor);
    QString toggled;
    toggled.reserve(exact.size() + 16);
    LineWalker::forEach(exact, [&](const LineWalker::Line &line) {
        // The slice includes the terminator, so "#a\nb" becomes "a\n#b": the first line loses its
        // mark, the second gains one, and the line break is copied as it was.
        const QStringView own = QStringView(exact).mid(line.offset, line.text.size() + line.terminator.size());
        if (line.text.startsWith(QLatin1Char('#')))
            toggled += own.mid(1);
        else
            toggled += QLatin1Char('#') + own.toString();
        return true;
    });
    m_editor->insertExact(cursor, toggled);
    // textCursor() gave a copy, so the editor follows this cursor only once it is set back.
    m_editor->setTextCursor(cursor);
}

// Each call makes another window, so several may be open; a search reports to the label of the
// window that asked.
FindWindow *MainWindow::create_find_window()
{
    auto *window = new FindWindow(this);
    connect(window, &FindWindow::findRequested, this,
            [this, window](const QString &text) { find_text(text, window->messageLabel()); });
    window->show();
    return window;
}

void MainWindow::find_text(const QString &text, QLabel *message_label)
{
    // From the cursor (after the selection, if any), then once more from the start.
    const QTextCursor found = TextSearch::findExactWrapping(m_editor->document(), text, m_editor->textCursor());
    // Not found: the editor's cursor and selection stay as they were.
    if (found.isNull()) {
        message_label->setText(QLatin1Char('\'') + text + QStringLiteral("' no encontrado."));
        return;
    }
    // The match becomes the selection, so repeating the search goes on to the next one.
    m_editor->setTextCursor(found);
    message_label->clear();
}

// The editor's mode decides, not the check mark, which a click has already flipped; setting the
// mark at the end keeps both in step when this is called from code too.
void MainWindow::edit_toggle_wrap()
{
    const bool wrapping = m_editor->lineWrapMode() != QPlainTextEdit::NoWrap;
    m_editor->setLineWrapMode(wrapping ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m_wrapAction->setChecked(!wrapping);
}
