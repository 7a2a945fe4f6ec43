// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system holds them: bytes, nearly always UTF-8 but not always.
#include "base/filename.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace {

// Adding this base to a raw byte and subtracting it again is the whole mapping, so byte 0xe9
// becomes U+DCE9 and returns as 0xe9.
constexpr ushort standInBase = 0xdc00;

bool isStandIn(const QString &text, int i)
{
    const ushort code = text.at(i).unicode();
    // A low surrogate that follows a high one is half of a real character: U+1F4C1 is D83D DCC1,
    // and without the look back its DCC1 would be taken for byte 0xc1.
    return code >= standInBase + 0x80 && code <= standInBase + 0xff && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 sequence at bytes[at] and its code point, or 0.
int sequenceAt(const QByteArray &bytes, int at, uint *code)
{
    const auto byte = [&bytes](int i) { return uchar(bytes.at(i)); };
    const uchar lead = byte(at);
    int length = 0;
    uint value = 0;
    // The smallest code point that needs this length; E0 80 AF yields 0x2f, below 0x800, and is
    // refused as overlong.
    uint least = 0;
    // C0 and C1 could begin only overlong forms, and 80 to BF only continue a sequence, so none of
    // them is a lead byte.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, value = lead & 0x1fu, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, value = lead & 0x0fu, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, value = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xe9.
        value = (value << 6) | (byte(at + i) & 0x3fu);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no UTF-8.
    if (value < least || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
        return 0;
    *code = value;
    return length;
}

} // namespace

QString FileName::fromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (int at = 0; at < bytes.size();) {
        const uchar byte = uchar(bytes.at(at));
        uint code = 0;
        if (byte < 0x80) {
            name += QLatin1Char(char(byte));
            ++at;
        } else if (const int length = sequenceAt(bytes, at, &code)) {
            name += QString::fromUcs4(&code, 1);
            at += length;
        } else {
            // Only this one byte is replaced and decoding resumes at the next, so valid text right
            // after a bad or cut-off sequence survives.
            name += QChar(ushort(standInBase + byte));
            ++at;
        }
    }
    return name;
}

QByteArray FileName::toBytes(const QString &name)
{
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLowSurrogate(); }))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    int from = 0;
    for (int i = 0; i < name.size(); ++i) {
        if (!isStandIn(name, i))
            continue;
        bytes += name.midRef(from, i - from).toUtf8();
        bytes += char(name.at(i).unicode() - standInBase);
        from = i + 1;
    }
    return bytes + name.midRef(from).toUtf8();
}

QStringList FileName::arguments(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(fromBytes(QByteArray(argv[i])));
    return list;
}

QString FileName::absolute(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(name);
    char folder[PATH_MAX];
    // With no current folder to be had, the name comes back relative and uncleaned.
    if (!::getcwd(folder, sizeof folder))
        return name;
    return QDir::cleanPath(fromBytes(QByteArray(folder)) + QLatin1Char('/') + name);
}

QString FileName::shown(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); }))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (int i = 0; i < text.size(); ++i) {
        // Two hex digits always suffice, as isStandIn() admits only 0x80 to 0xff above the base.
        if (isStandIn(text, i))
            result += QStringLiteral("\\x%1").arg(text.at(i).unicode() - standInBase, 2, 16, QLatin1Char('0'));
        else
            result += text.at(i);
    }
    return result;
}
