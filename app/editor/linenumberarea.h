// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor; the editor paints it and says what its marks mean.
#pragma once

#include <QWidget>

class RuleEditor;

class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(RuleEditor *editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The tooltip of a mark: the line's errors, with their hints, and its warnings.
    bool event(QEvent *event) override;

private:
    RuleEditor *m_editor;
};
