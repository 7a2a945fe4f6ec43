// SPDX-License-Identifier: GPL-3.0-or-later
// The "Ay&uda" menu: the language reference (F1) and the example installations; and what an
// empty new document says to someone who has not written a rule yet.
#include "app/window/mainwindow.h"

#include "app/window/exampledocuments.h"
#include "app/window/referencewindow.h"
#include "app/editor/ruleeditor.h"
#include "app/window/consolepane.h"
#include "language/helptopic.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// What F1 at the editor's cursor is about: a name, the line's error or warning, or nothing.
QString topicAtCursor(const RuleEditor *editor)
{
    const QTextCursor cursor = editor->textCursor();
    const QTextBlock block = cursor.block();
    return HelpTopic::at(editor->exactText(block), block.blockNumber(), cursor.positionInBlock(),
                         editor->firstLineOf(block), editor->model().warningsOf(block.blockNumber()));
}

} // namespace

// A menu of its own, last, where help is looked for; F1 as everywhere. "&Acerca" keeps its
// one entry.
void MainWindow::create_help_menu()
{
    Q_INIT_RESOURCE(reference);
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    menu->addAction(QStringLiteral("Referencia del lenguaje"), this, &MainWindow::show_reference,
                    QKeySequence(QStringLiteral("F1")));
    QMenu *examples = menu->addMenu(QStringLiteral("Ejemplos"));
    for (const QString &name : ExampleDocuments::names()) {
        QAction *entry = examples->addAction(ExampleDocuments::title(name), this,
                                             [this, name] { open_example(ExampleDocuments::text(name)); });
        entry->setToolTip(name);
        // Like "Nuevo": no document change while an upload runs.
        enable_when_idle(entry);
    }
}

void MainWindow::show_reference()
{
    if (!m_referenceWindow) {
        m_referenceWindow = new ReferenceWindow(this);
        connect(m_referenceWindow, &ReferenceWindow::nameChosen, this, [this](const QString &name) {
            insert_name(name);
            // Once the click is over in the reference, so that nothing of it takes the focus
            // back: the next keys go to the editor.
            QTimer::singleShot(0, this, [this] {
                activateWindow();
                m_editor->setFocus(Qt::OtherFocusReason);
            });
        });
        connect(m_referenceWindow, &ReferenceWindow::exampleChosen, this, &MainWindow::open_example);
    }
    m_referenceWindow->showBeside();
    // Context help: the entry of what the cursor is on, else the top.
    m_referenceWindow->showTopic(topicAtCursor(m_editor));
}

void MainWindow::open_example(const QString &text)
{
    start_untitled(text);
    activateWindow();
    m_editor->setFocus(Qt::OtherFocusReason);
}

// Only an untitled document says where to begin; the text goes as soon as anything is typed
// and is never part of the document.
void MainWindow::update_placeholder()
{
    m_editor->setPlaceholder(m_path ? QString()
                                    : QString::fromUtf8("Escriba aquí sus reglas, una por línea, por ejemplo:\n"
                                                        "    5->t1:7\n"
                                                        "    7<-t1:5@Vol[10,100]\n"
                                                        "F1 abre la referencia del lenguaje.\n"
                                                        "Ayuda > Ejemplos abre instalaciones de ejemplo."));
}
