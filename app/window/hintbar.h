// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the console that says, after a failed Verificar, how to mend the error, and
// offers "Corregir" when the hint has one clear fix.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// Beside the console, never in it: the console's lines stay exactly what Verificar printed.
// The window makes the bar the first time a verification fails with a hint, so a window that
// never sees one builds nothing for it.
class HintBar : public QFrame
{
    Q_OBJECT

public:
    explicit HintBar(QWidget *parent = nullptr);

    // Shows the hint; fixTitle ("Corregir: ...") is the tooltip of "Corregir", which shows
    // only when it is not empty.
    void showHint(const QString &hint, const QString &fixTitle);
    // After an edit the hint speaks of the text that was verified: the bar dims, as the
    // console does, and its fix is no longer offered.
    void setStale(bool stale);
    // The fix waits while Verificar or Subir runs, as every command that edits does.
    void setFixAllowed(bool allowed);

    QString text() const;
    QPushButton *fixButton() const { return m_fix; }
    bool isStale() const { return m_stale; }

signals:
    void fixChosen();

private:
    void updateFix();

    QLabel *m_text;
    QPushButton *m_fix;
    bool m_stale = false;
    bool m_fixAllowed = true;
};
