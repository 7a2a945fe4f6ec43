// SPDX-License-Identifier: GPL-3.0-or-later
// The bar above the editor that says the document's file changed on disk, and offers
// "Recargar" and "Mantener el mío".
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// Not a dialog: the window goes on while the bar shows, the user answers when ready, and
// nothing waits for the answer. The window makes it the first time a file changes outside,
// so a window that never sees one builds nothing for it.
class DiskChangeBar : public QFrame
{
    Q_OBJECT

public:
    enum class Reason {
        Changed,     // the file is there, not as the document knows it
        SaveWaiting, // the same, and a save was stopped so as not to write over the change
        Missing,     // deleted or moved away: nothing to reload
    };

    explicit DiskChangeBar(QWidget *parent = nullptr);

    // Shows the bar for the file named fileName (no folders).
    void showFor(Reason reason, const QString &fileName);
    Reason reason() const { return m_reason; }
    // The answers wait while an upload runs, as every command that changes or saves the
    // document does.
    void setAnswersEnabled(bool enabled);

    QString text() const;
    QPushButton *reloadButton() const { return m_reload; }
    QPushButton *keepButton() const { return m_keep; }

signals:
    void reloadChosen();
    void keepChosen();

private:
    QLabel *m_text;
    QPushButton *m_reload;
    QPushButton *m_keep;
    Reason m_reason = Reason::Changed;
};
