// SPDX-License-Identifier: GPL-3.0-or-later
// The gutter beside the rule editor; the editor paints it.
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

private:
    RuleEditor *m_editor;
};
