// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor: line numbers as the verification pass counts them, the
// marks of errors and warnings, and their tooltips.
#pragma once

#include "app/editor/gutternumbers.h"
#include "language/diagnostic.h"

#include <QPixmap>
#include <QTextBlock>
#include <QVector>
#include <QWidget>

class RuleEditor;

class LineNumberArea : public QWidget
{
public:
    enum class Mark { None, Warning, Error };

    explicit LineNumberArea(RuleEditor *editor);
    QSize sizeHint() const override;

    // The width that numbers lines, with room for a mark before them, in the editor's font.
    int widthFor(int lines) const;
    // The editor's font changed: the digits are shaped again.
    void setNumberFont(const QFont &font) { m_numbers.setFont(font); }
    // Repaints the row beside a block on screen; nothing for a block off screen.
    void updateRow(int blockNumber);
    // The mark beside a block: an error it shows, or else a warning.
    Mark markOf(const QTextBlock &block) const;
    // The block beside a height of the gutter; an invalid block below the last.
    QTextBlock blockBeside(int y) const;
    // The errors and warnings of the line beside a height, as its tooltip shows them.
    QVector<Diagnostic> diagnosticsBeside(int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The tooltip of a mark: the line's errors, with their hints, and its warnings.
    bool event(QEvent *event) override;

private:
    const QPixmap &markPixmap(bool error, int size, qreal ratio);
    qreal firstBlockTop() const;
    qreal heightOf(const QTextBlock &block) const;

    RuleEditor *m_editor;
    GutterNumbers m_numbers;
    struct MarkPixmap
    {
        QPixmap pixmap;
        int size = 0;
        QColor colour;
    };
    MarkPixmap m_markPixmaps[2]; // a warning's, an error's
};
