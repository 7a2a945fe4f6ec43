// SPDX-License-Identifier: GPL-3.0-or-later
// The "&Editar" menu: clipboard and undo on the editor, comment toggling, find windows,
// wrapping and text size.
#include "app/window/mainwindow.h"

#include "app/window/findwindow.h"
#include "app/editor/ruleeditor.h"
#include "language/linewalker.h"
#include "app/window/textsearch.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>

void MainWindow::create_edit_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Editar"));
    // Every entry acts on the rule editor, even while the console has the focus.
    QAction *undo = menu->addAction(QStringLiteral("Deshacer"), editor, &QPlainTextEdit::undo,
                                    QKeySequence(QStringLiteral("Ctrl+Z")));
    QAction *redo = menu->addAction(QStringLiteral("Rehacer"), editor, &QPlainTextEdit::redo,
                                    QKeySequence(QStringLiteral("Ctrl+Y")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cortar"), editor, &QPlainTextEdit::cut, QKeySequence(QStringLiteral("Ctrl+X")));
    menu->addAction(QStringLiteral("Copiar"), editor, &QPlainTextEdit::copy, QKeySequence(QStringLiteral("Ctrl+C")));
    menu->addAction(QStringLiteral("Pegar"), editor, &QPlainTextEdit::paste, QKeySequence(QStringLiteral("Ctrl+V")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Comentar/Descomentar"), this, &MainWindow::comment,
                    QKeySequence(QStringLiteral("Ctrl+/")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Seleccionar todo"), editor, &QPlainTextEdit::selectAll,
                    QKeySequence(QStringLiteral("Ctrl+A")));
    menu->addAction(QStringLiteral("Buscar"), this, &MainWindow::create_find_window,
                    QKeySequence(QStringLiteral("Ctrl+F")));
    wrap_action = menu->addAction(QStringLiteral("Ajustar texto a la ventana"), this, &MainWindow::edit_toggle_wrap,
                                  QKeySequence(QStringLiteral("Alt+Z")));
    wrap_action->setCheckable(true);
    wrap_action->setChecked(true);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    menu->addSeparator();
    QAction *larger = menu->addAction(QStringLiteral("Aumentar tamaño de texto"), editor, [this] { editor->zoomIn(1); });
    // Ctrl+= too: on most keyboards "+" needs Shift.
    larger->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    menu->addAction(QStringLiteral("Reducir tamaño de texto"), editor, [this] { editor->zoomOut(1); },
                    QKeySequence(QStringLiteral("Ctrl+-")));

    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(editor, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(editor, &QPlainTextEdit::redoAvailable, redo, &QAction::setEnabled);
}

void MainWindow::comment()
{
    QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        return;
    // Each line of the selection is toggled on its own and keeps its terminator, in the
    // exact characters.
    const QString exact = editor->exactText(cursor);
    QString toggled;
    toggled.reserve(exact.size() + 16);
    LineWalker::forEach(exact, [&](const LineWalker::Line &line) {
        const QStringView own = QStringView(exact).mid(line.offset, line.text.size() + line.terminator.size());
        if (line.text.startsWith(QLatin1Char('#')))
            toggled += own.mid(1);
        else
            toggled += QLatin1Char('#') + own.toString();
        return true;
    });
    editor->insertExact(cursor, toggled);
    editor->setTextCursor(cursor);
}

FindWindow *MainWindow::create_find_window()
{
    auto *window = new FindWindow(this);
    connect(window, &FindWindow::find_requested, this,
            [this, window](const QString &text) { find_text(text, window->message_label); });
    window->show();
    return window;
}

void MainWindow::find_text(const QString &text, QLabel *message_label)
{
    // From the cursor (after the selection, if any), then once more from the start.
    const QTextCursor found = TextSearch::findExactWrapping(editor->document(), text, editor->textCursor());
    if (found.isNull()) {
        message_label->setText(QLatin1Char('\'') + text + QStringLiteral("' no encontrado."));
        return;
    }
    editor->setTextCursor(found);
    message_label->clear();
}

void MainWindow::edit_toggle_wrap()
{
    const bool wrapping = editor->lineWrapMode() != QPlainTextEdit::NoWrap;
    editor->setLineWrapMode(wrapping ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    wrap_action->setChecked(!wrapping);
}
