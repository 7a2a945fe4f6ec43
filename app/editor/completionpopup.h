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

    // While the list is open, Enter and Tab take the chosen word and Escape closes it; true
    // when the key was taken.
    bool takeKey(QKeyEvent *event);
    // Opens the list for the word at the cursor, or closes it when nothing fits; the devices
    // offered are those of rules.
    void offer(const RuleTotals &rules);
    void hide();

private:
    void insert(const QString &word);

    QPlainTextEdit *m_editor;
    QCompleter *m_completer;
    QStringListModel *m_words;
    CompletionContext::Kind m_completing = CompletionContext::Kind::None;
};
