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
        const QChar *begin = text.data();
        const QChar *end = begin + text.size();
        const QChar *start = begin;
        for (const QChar *p = begin; p < end; ++p) {
            if (!isBreak(*p))
                continue;
            if (!visit(QStringView(start, p - start)))
                return;
            if (*p == QLatin1Char('\r') && p + 1 < end && p[1] == QLatin1Char('\n'))
                ++p;
            start = p + 1;
        }
        if (start < end)
            visit(QStringView(start, end - start));
    }

    // Plain searches for one character. Rule lines are short, and Qt 5's QStringView
    // routes a single character through its general substring search.
    static qsizetype indexOf(QStringView text, QChar c, qsizetype from = 0)
    {
        for (qsizetype i = from; i < text.size(); ++i) {
            if (text[i] == c)
                return i;
        }
        return -1;
    }
    static qsizetype lastIndexOf(QStringView text, QChar c)
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text[i] == c)
                return i;
        }
        return -1;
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
