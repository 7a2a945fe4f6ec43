// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the rule language and the marks of errors and warnings, as the format
// ranges of one block, in light or dark after the editor's palette.
#pragma once

#include "language/routingcheck.h"
#include "language/ruleparts.h"

#include <QPalette>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVector>

class RuleHighlighter
{
public:
    // Lines longer than this get their error or warning mark, not the colours of each part:
    // laying out a paragraph costs far more with every format range it holds.
    static constexpr int detailLimit = 2000;

    explicit RuleHighlighter(const QPalette &palette);
    void setPalette(const QPalette &palette);
    bool isDark() const { return m_dark; }

    // The ranges for a block whose exact text is given and whose first line has the number
    // firstLine; the warnings' lines count from 0 within the block. showErrors is false
    // while the block's line is being typed.
    QVector<QTextLayout::FormatRange> formats(const QString &text, int firstLine,
                                              const QVector<RoutingCheck::Warning> &warnings, bool showErrors) const;

    QColor errorColour() const { return m_errorColour; }
    QColor warningColour() const { return m_warningColour; }

private:
    enum Mark { None, Error, Warning, Marks };
    static constexpr int parts = int(RulePart::Comment) + 1;

    void addLine(QVector<QTextLayout::FormatRange> &ranges, QStringView line, int offset, Mark shown,
                 bool showErrors) const;

    bool m_dark = false;
    QColor m_errorColour;
    QColor m_warningColour;
    QTextCharFormat m_part[parts][Marks]; // each part's colour with each mark
    QTextCharFormat m_mark[Marks];        // the mark alone, between parts
};
