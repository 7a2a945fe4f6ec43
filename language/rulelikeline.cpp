// SPDX-License-Identifier: GPL-3.0-or-later
// A line the verification pass skips although it looks like a rule: a device number and a
// sign that stands for an arrow ("5=>t1:7", "5→t1:7", "5−>t1:7" with a minus sign, "5-t1:7").
#include "language/rulelikeline.h"

#include "language/textlines.h"

namespace {

// What people type, or paste, for the "-" of an arrow: dashes, the minus sign, "=", "~" and
// their full-width forms.
bool isDashLike(char16_t c)
{
    switch (c) {
    case u'-':
    case u'=':
    case u'~':
    case u'\u00AD': // soft hyphen
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
    case u'\u2012': // figure dash
    case u'\u2013': // en dash
    case u'\u2014': // em dash
    case u'\u2015': // horizontal bar
    case u'\u2212': // minus sign
    case u'\uFE63': // small hyphen-minus
    case u'\uFF0D': // full-width hyphen-minus
    case u'\uFF1D': // full-width equals sign
    case u'\uFF5E': // full-width tilde
        return true;
    default:
        return false;
    }
}

bool isGreaterLike(char16_t c)
{
    return c == u'>' || c == u'\uFF1E' || c == u'\u203A' || c == u'\u02C3' || c == u'\u276F' || c == u'\u3009';
}

bool isLessLike(char16_t c)
{
    return c == u'<' || c == u'\uFF1C' || c == u'\u2039' || c == u'\u02C2' || c == u'\u276E' || c == u'\u3008';
}

// Arrow characters: 1 pointing right, -1 pointing left, 0 none.
int arrowDirection(char16_t c)
{
    switch (c) {
    case u'\u2192': // →
    case u'\u21D2': // ⇒
    case u'\u21A6': // ↦
    case u'\u21E8': // ⇨
    case u'\u21FE': // ⇾
    case u'\u2794': // ➔
    case u'\u279C': // ➜
    case u'\u279D': // ➝
    case u'\u279E': // ➞
    case u'\u27A1': // ➡
    case u'\u27F6': // ⟶
    case u'\u27F9': // ⟹
    case u'\u2B62': // ⭢
    case u'\u2B95': // ⮕
        return 1;
    case u'\u2190': // ←
    case u'\u21D0': // ⇐
    case u'\u21A4': // ↤
    case u'\u21E6': // ⇦
    case u'\u21FD': // ⇽
    case u'\u2B05': // ⬅
    case u'\u27F5': // ⟵
    case u'\u27F8': // ⟸
    case u'\u2B60': // ⭠
        return -1;
    default:
        return 0;
    }
}

// After a lone sign, what a rule goes on with: a name (a letter first) and, later, a ":".
bool restLooksLikeRule(QStringView rest)
{
    return !rest.isEmpty() && rest[0].isLetter() && rest.contains(QLatin1Char(':'));
}

RuleLikeLine::Sign sign(bool receive, qsizetype start, qsizetype end)
{
    return {true, receive, int(start), int(end - start)};
}

} // namespace

RuleLikeLine::Sign RuleLikeLine::find(QStringView line)
{
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size && TextLines::isSpace(line[i]))
        ++i;
    const qsizetype digits = i;
    while (i < size && line[i].isDigit())
        ++i;
    if (i == digits)
        return {};
    while (i < size && TextLines::isSpace(line[i]))
        ++i;
    if (i == size)
        return {};
    const qsizetype start = i;
    const char16_t first = line[i].unicode();
    if (const int direction = arrowDirection(first))
        return sign(direction < 0, start, start + 1);
    // "<" and dashes, or dashes and ">": at most three of them, as in "<==" or "-->".
    if (isLessLike(first)) {
        qsizetype end = start + 1;
        while (end < size && end - start <= 3 && isDashLike(line[end].unicode()))
            ++end;
        if (end > start + 1)
            return sign(true, start, end);
        return restLooksLikeRule(line.mid(end)) ? sign(true, start, end) : Sign();
    }
    qsizetype end = start;
    while (end < size && end - start < 3 && isDashLike(line[end].unicode()))
        ++end;
    if (end < size && isGreaterLike(line[end].unicode()))
        return end > start ? sign(false, start, end + 1)
                           : (restLooksLikeRule(line.mid(end + 1)) ? sign(false, start, end + 1) : Sign());
    // A lone dash or "=": a receive rule when an "@" follows, as in "7-t1:5@Vol".
    if (end == start + 1 && restLooksLikeRule(line.mid(end)))
        return sign(line.mid(end).contains(QLatin1Char('@')), start, end);
    return {};
}
