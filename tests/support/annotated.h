// SPDX-License-Identifier: GPL-3.0-or-later
// A test text with the part it is about marked inside it, instead of columns counted by hand.
#pragma once

#include <QString>
#include <QStringList>

// "7<-t1:5@[[Vox]]" is the text 7<-t1:5@Vox with the part Vox: block 0, columns 8 to 11.
// Blocks are counted at "\n"; columns in UTF-16 code units, as QString counts them. A text
// without "[[" marks nothing (block -1).
struct Annotated
{
    QString text;
    int block = -1;
    int start = 0;
    int end = 0;

    explicit Annotated(const QString &marked)
    {
        const int open = marked.indexOf(QLatin1String("[["));
        const int close = open < 0 ? -1 : marked.indexOf(QLatin1String("]]"), open + 2);
        if (open < 0 || close < 0) {
            text = marked;
            return;
        }
        text = marked.left(open) + marked.mid(open + 2, close - open - 2) + marked.mid(close + 2);
        const int lineStart = marked.lastIndexOf(QLatin1Char('\n'), open - 1) + 1;
        block = marked.left(open).count(QLatin1Char('\n'));
        start = open - lineStart;
        end = start + (close - open - 2);
    }

    bool isMarked() const { return block >= 0; }
    QString part() const { return text.split(QLatin1Char('\n')).value(block).mid(start, end - start); }
    // "block:start-end", as tests print ranges.
    QString range() const { return QStringLiteral("%1:%2-%3").arg(block).arg(start).arg(end); }
};
