// SPDX-License-Identifier: GPL-3.0-or-later
// The list of names the rule editor offers while a sensor, an action or a device is typed.
#pragma once

#include "language/completioncontext.h"

#include <QObject>

class QCompleter;
class QKeyEvent;
class QPlainTextEdit;
class QStringListModel;
class RuleTotals;

class CompletionPopup : public QObject
{
    Q_OBJECT

public:
    explicit CompletionPopup(QPlainTextEdit *editor);

    // While the list is open, Tab takes the chosen word and Escape closes it. Enter takes it
    // only when the user moved into the list or the word chosen is not the one typed;
    // otherwise it ends the line as ever. True when the key was taken.
    bool takeKey(QKeyEvent *event);
    // Opens the list for the word at the cursor, or closes it when nothing fits; the devices
    // offered are those of rules.
    void offer(const RuleTotals &rules);
    void hide();

private:
    void insert(const QString &word);
    // The word the list's current row holds; empty when no row is current.
    QString chosen() const;
    bool entersChoice() const;
    void followMoves();

    QPlainTextEdit *m_editor;
    QCompleter *m_completer;
    QStringListModel *m_words;
    CompletionContext::Kind m_completing = CompletionContext::Kind::None;
    bool m_offering = false; // the list's row is being set by offer(), not by the user
    bool m_moved = false;    // the user moved in the list since it was last offered
    bool m_following = false;
};
