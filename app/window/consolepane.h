// SPDX-License-Identifier: GPL-3.0-or-later
// The console under the editor: what Verificar and Subir say, and the way back to an error.
#pragma once

#include <QPlainTextEdit>

// Read-only but selectable. It remembers which of its lines holds the last verification's
// error, the rule line that error names and where on it the faulty part starts; a double
// click on it asks for that place.
class ConsolePane : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ConsolePane(const QFont &font, QWidget *parent = nullptr);

    // Appends text as it is and scrolls to the last line. Control and bidirectional
    // characters of quoted rule lines are shown escaped, as qcfc shows them on a terminal,
    // so that a U+202E cannot reverse the rest of a message and a U+2029 cannot split one
    // line in two.
    void append(const QString &text);
    // The message and a line break, appended.
    void appendLine(const QString &message);
    // Empties the console, forgets the error line and shows the text at full strength again.
    void reset();

    // The console's last line is the error of a verification that names rule line `line`,
    // its faulty part starting at `column` (UTF-16 code units from the line's start).
    void noteErrorOnLastLine(int line, int column);

    // Greyed while what it says speaks of a text since edited.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }

signals:
    // The error line was double-clicked: the rule line it names, and the column of its
    // faulty part.
    void errorLineChosen(int line, int column);
    // Emptied by reset(): what spoke of the last result beside it goes too.
    void cleared();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_errorBlock = -1; // the console line holding the last verification's error
    int m_errorLine = 0;   // the rule line it names
    int m_errorColumn = 0; // where on that line the faulty part starts
    bool m_dimmed = false;
};
