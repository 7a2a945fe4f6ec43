// SPDX-License-Identifier: GPL-3.0-or-later
// Text shown on a terminal or in the window's console with its control characters made
// visible, so that a rule file cannot move the cursor, recolour the terminal or reorder what
// either shows.
#include "base/terminaltext.h"

#include <algorithm>

namespace {

bool needsEscape(uint code)
{
    if (code == '\n' || code == '\t')
        return false;
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
        return true;
    const QChar::Category category = QChar::category(code);
    // Half a surrogate pair alone: a byte of a file name that is not UTF-8 (FileName).
    return category == QChar::Other_Surrogate || category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

QString escaped(uint code, TerminalText::Style style)
{
    if (style == TerminalText::Style::Json) {
        if (code > 0xffff) {
            const QChar pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
            return QStringLiteral("\\u%1\\u%2")
                .arg(pair[0].unicode(), 4, 16, QLatin1Char('0'))
                .arg(pair[1].unicode(), 4, 16, QLatin1Char('0'));
        }
        return QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    }
    if (code >= 0xdc80 && code <= 0xdcff)
        code -= 0xdc00; // the byte it stands for
    if (code <= 0xff)
        return QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'));
    if (code <= 0xffff)
        return QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(code, 8, 16, QLatin1Char('0'));
}

} // namespace

QString TerminalText::escape(const QString &text, Style style)
{
    // Printable ASCII and Latin letters (the soft hyphen aside, a format character), line
    // feeds and tabs: the whole of a usual transcript, which needs nothing.
    const auto plain = [](QChar c) {
        const ushort code = c.unicode();
        return (code >= 0x20 && code < 0x7f) || code == '\n' || code == '\t'
            || (code >= 0xa0 && code < 0x300 && code != 0xad);
    };
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        uint code = text.at(i).unicode();
        int width = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (needsEscape(code))
            result += escaped(code, style);
        else
            result += text.midRef(i, width);
        i += width - 1;
    }
    return result;
}
