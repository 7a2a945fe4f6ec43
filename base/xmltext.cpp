// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside put into the SVG and HTML files the program writes.
#include "base/xmltext.h"

#include <algorithm>

namespace {

bool allowed(ushort code)
{
    return code >= 0x20 ? code < 0xfffe : code == '\t' || code == '\n' || code == '\r';
}

// Text with no markup and no character to write otherwise: a device's number, a sensor's name.
bool plain(QChar c)
{
    const ushort code = c.unicode();
    return allowed(code) && !c.isSurrogate() && code != '&' && code != '<' && code != '>' && code != '"';
}

} // namespace

QString XmlText::escape(const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), plain))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else if (c.isSurrogate() || !allowed(code)) {
            result += code <= 0xff ? QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'))
                                   : QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        } else if (code == '&') {
            result += QLatin1String("&amp;");
        } else if (code == '<') {
            result += QLatin1String("&lt;");
        } else if (code == '>') {
            result += QLatin1String("&gt;");
        } else if (code == '"') {
            result += QLatin1String("&quot;");
        } else {
            result += c;
        }
    }
    return result;
}
