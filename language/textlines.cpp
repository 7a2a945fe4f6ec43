// SPDX-License-Identifier: GPL-3.0-or-later
// Line boundaries of rule text and the character classes the rules are written in.
#include "textlines.h"

namespace {

// Position just past the terminator that starts at i (CR LF is one terminator).
int terminatorEnd(QStringView text, int i)
{
    if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
        return i + 2;
    return i + 1;
}

QVector<QStringView> splitLines(QStringView text, bool keepEnds)
{
    QVector<QStringView> lines;
    int start = 0;
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        if (!TextLines::isBreak(text[i]))
            continue;
        const int end = terminatorEnd(text, i);
        lines.append(text.mid(start, (keepEnds ? end : i) - start));
        start = end;
        i = end - 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool isWordCodePoint(uint ucs4)
{
    if (ucs4 < 128) {
        return (ucs4 >= 'a' && ucs4 <= 'z') || (ucs4 >= 'A' && ucs4 <= 'Z')
            || (ucs4 >= '0' && ucs4 <= '9') || ucs4 == '_';
    }
    return QChar::isLetterOrNumber(ucs4);
}

} // namespace

QVector<QStringView> TextLines::split(QStringView text)
{
    return splitLines(text, false);
}

QVector<QStringView> TextLines::splitKeepingEnds(QStringView text)
{
    return splitLines(text, true);
}

bool TextLines::isSingleWord(QStringView line)
{
    if (line.isEmpty())
        return false;
    const int size = int(line.size());
    for (int i = 0; i < size; ++i) {
        uint ucs4 = line[i].unicode();
        if (QChar::isHighSurrogate(ucs4) && i + 1 < size && line[i + 1].isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        if (!isWordCodePoint(ucs4))
            return false;
    }
    return true;
}

bool TextLines::isComment(QStringView line)
{
    for (QChar c : line) {
        if (c == QLatin1Char('#'))
            return true;
        if (!isSpace(c))
            return false;
    }
    return false;
}
