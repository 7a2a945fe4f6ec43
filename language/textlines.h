// SPDX-License-Identifier: GPL-3.0-or-later
// The character classes rule text is written in: line breaks, white space, and plain
// searches for one character.
#pragma once

#include <QString>
#include <QStringView>

class TextLines
{
public:
    // LF, CR, VT, FF, FS, GS, RS, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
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

    // White space as QChar::isSpace sees it.
    static bool isSpace(QChar c) { return c.isSpace(); }
};
