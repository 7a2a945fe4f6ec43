// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor: a plain-text editor with line numbers, highlighting, errors and routing
// warnings shown while typing, and a way to point at the line a verification rejected.
#pragma once

#include "standins.h"

#include <QPlainTextEdit>
#include <QTimer>

class LineNumberArea;
class RuleHighlighter;

class RuleEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit RuleEditor(QWidget *parent = nullptr);

    // The document's exact text, as the file holds it and as verification reads it. Unlike
    // toPlainText(), no-break spaces, line and paragraph separators and every other
    // character stay what they are.
    QString text() const;
    void setText(const QString &text);
    // The exact characters of a piece of the editor's own text (a block, a selection).
    QString reveal(const QString &piece) const { return m_standIns.reveal(piece); }

    int line_number_area_width() const;
    void paint_line_numbers(QPaintEvent *event);

    // Puts the cursor at the start of the line (counted as the verification pass counts),
    // scrolls it into view and highlights it until the next edit.
    void mark_error_line(int lineNumber);
    bool has_error_mark() const { return !m_errorMark.isEmpty(); }

    // The error and warning texts of the line at a point of the viewport, one per line.
    QString diagnostics_at(const QPoint &viewportPoint) const;

    // Recomputes the routing warnings now; edits schedule it after a short pause.
    void refresh_warnings();
    RuleHighlighter *highlighter() const { return m_highlighter; }

protected:
    bool event(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void update_line_number_area_width();
    void update_line_number_area(const QRect &rect, int dy);
    void clear_error_mark();
    void update_extra_selections();

    StandIns m_standIns;
    LineNumberArea *m_lineNumbers;
    RuleHighlighter *m_highlighter;
    QTimer m_warningTimer;
    QList<QTextEdit::ExtraSelection> m_errorMark;
    int m_revision = 0;
};
