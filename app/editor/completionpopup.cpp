// SPDX-License-Identifier: GPL-3.0-or-later
// The list of names the rule editor offers while a sensor, an action or a device is typed.
#include "app/editor/completionpopup.h"

#include "app/editor/standins.h"
#include "language/rulecompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>

CompletionPopup::CompletionPopup(QPlainTextEdit *editor)
    : QObject(editor), m_editor(editor), m_completer(new QCompleter(editor)), m_words(new QStringListModel(this))
{
    m_completer->setModel(m_words);
    m_completer->setWidget(editor);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    connect(m_completer, QOverload<const QString &>::of(&QCompleter::activated), this, &CompletionPopup::insert);
}

bool CompletionPopup::takeKey(QKeyEvent *event)
{
    QAbstractItemView *popup = m_completer->popup();
    if (!popup->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!entersChoice()) {
            popup->hide();
            return false;
        }
        insert(chosen());
        popup->hide();
        return true;
    case Qt::Key_Tab:
        insert(popup->currentIndex().isValid() ? chosen() : m_completer->currentCompletion());
        popup->hide();
        return true;
    case Qt::Key_Escape:
        popup->hide();
        return true;
    default:
        return false;
    }
}

QString CompletionPopup::chosen() const
{
    return m_completer->popup()->currentIndex().data().toString();
}

// A list that only agrees with what is typed must not cost the user a line: Enter then ends
// it. No row current (moved above the first) chooses nothing either.
bool CompletionPopup::entersChoice() const
{
    const QString word = chosen();
    return !word.isEmpty() && (m_moved || word != m_completer->completionPrefix());
}

// The list's rows are known from its first showing on; the completer makes it only then.
void CompletionPopup::followMoves()
{
    if (m_following)
        return;
    m_following = true;
    connect(m_completer->popup()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_offering)
            m_moved = true;
    });
}

void CompletionPopup::offer(const RuleTotals &rules)
{
    const QTextCursor cursor = m_editor->textCursor();
    const QString exact = StandIns::exactText(cursor.block());
    const Completion completion = RuleCompletion::at(exact, cursor.blockNumber(), cursor.positionInBlock(), rules);
    QAbstractItemView *popup = m_completer->popup();
    if (completion.kind == CompletionContext::Kind::None) {
        popup->hide();
        return;
    }
    // Sensors and actions are fixed lists; the devices change with the text.
    if (completion.kind != m_completing || completion.kind == CompletionContext::Kind::Device) {
        m_words->setStringList(completion.words);
        m_completing = completion.kind;
    }
    const QString prefix = exact.mid(completion.range.start.column,
                                     completion.range.end.column - completion.range.start.column);
    followMoves();
    m_offering = true;
    m_moved = false;
    m_completer->setCompletionPrefix(prefix);
    if (m_completer->completionCount() == 0
        || (m_completer->completionCount() == 1 && m_completer->currentCompletion() == prefix)) {
        m_offering = false;
        popup->hide();
        return;
    }
    popup->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    QRect where = m_editor->cursorRect();
    where.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() + 8);
    m_completer->complete(where);
    m_offering = false;
}

void CompletionPopup::hide()
{
    m_completer->popup()->hide();
}

void CompletionPopup::insert(const QString &word)
{
    QTextCursor cursor = m_editor->textCursor();
    const int typed = m_completer->completionPrefix().size();
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, typed);
    StandIns::insert(cursor, word);
    m_editor->setTextCursor(cursor);
}
