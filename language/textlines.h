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
    static bool isBreak(QChar c);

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
