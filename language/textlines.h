// SPDX-License-Identifier: GPL-3.0-or-later
// Line boundaries of rule text and the character classes the rules are written in.
#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

class TextLines
{
public:
    // LF, CR, VT, FF, FS, GS, RS, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
    // CR LF counts as one boundary.
    static bool isBreak(QChar c)
    {
        const ushort u = c.unicode();
        // Printable ASCII, the bulk of any rule text, in one comparison.
        if (ushort(u - 0x1f) < 0x85 - 0x1f)
            return false;
        if (u <= 0x1e)
            return (u >= 0x0a && u <= 0x0d) || u >= 0x1c;
        return u == 0x85 || u == 0x2028 || u == 0x2029;
    }

    // Calls visit(line) for every line, without terminators, in order; visit returns
    // false to stop early.
    template <typename Visit>
    static void forEachLine(QStringView text, Visit visit)
    {
        const QChar *data = text.data();
        const qsizetype size = text.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (!isBreak(data[i]))
                continue;
            if (!visit(text.mid(start, i - start)))
                return;
            if (data[i] == QLatin1Char('\r') && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        if (start < size)
            visit(text.mid(start));
    }

    // Lines without terminators; a terminator at the very end starts no further line.
    static QVector<QStringView> split(QStringView text);
    // Lines each keeping its terminator (CR LF as one), for edits that rejoin them.
    static QVector<QStringView> splitKeepingEnds(QStringView text);

    // A line made only of letters, numerals (any script) and "_", at least one of them.
    static bool isSingleWord(QStringView line);
    // Optional white space followed by "#".
    static bool isComment(QStringView line);
    // White space as QChar::isSpace sees it.
    static bool isSpace(QChar c) { return c.isSpace(); }
};
