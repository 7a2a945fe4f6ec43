// SPDX-License-Identifier: GPL-3.0-or-later
// A text as a JSON string, quotes included, written straight into UTF-8 bytes: the one place
// that escapes JSON strings laid out by hand.
#include "base/jsonstring.h"

namespace {

void appendEscape(QByteArray &out, char16_t unit)
{
    static const char hex[] = "0123456789abcdef";
    const char escape[] = {'\\',          'u', hex[(unit >> 12) & 15], hex[(unit >> 8) & 15], hex[(unit >> 4) & 15],
                           hex[unit & 15]};
    out.append(escape, int(sizeof escape));
}

// One character of two or more UTF-8 bytes; a pair of surrogates is one character.
void appendUtf8(QByteArray &out, char32_t code)
{
    char bytes[4];
    int size = 0;
    // The code must be 0x80 or more, which append() sees to; ASCII would come out as an overlong
    // pair.
    if (code < 0x800) {
        bytes[size++] = char(0xc0 | (code >> 6));
    } else if (code < 0x10000) {
        bytes[size++] = char(0xe0 | (code >> 12));
        bytes[size++] = char(0x80 | ((code >> 6) & 0x3f));
    } else {
        bytes[size++] = char(0xf0 | (code >> 18));
        bytes[size++] = char(0x80 | ((code >> 12) & 0x3f));
        bytes[size++] = char(0x80 | ((code >> 6) & 0x3f));
    }
    // The last six bits end all three lengths: U+20AC is E2 82, then AC from here.
    bytes[size++] = char(0x80 | (code & 0x3f));
    out.append(bytes, size);
}

// Returns the letter that follows the backslash, or 0 when the character has no short form and
// needs appendEscape().
char namedEscape(char16_t unit)
{
    switch (unit) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

// Adds to what out already holds, so a whole document can be built in one buffer. An empty text
// gives just the two quotes.
void JsonString::append(QByteArray &out, QStringView text)
{
    // One byte per unit and the two quotes; escapes and longer characters make the buffer grow
    // further.
    out.reserve(out.size() + int(text.size()) + 2);
    out += '"';
    const QChar *const end = text.data() + text.size();
    for (const QChar *at = text.data(); at < end; ++at) {
        const char16_t unit = at->unicode();
        if (unit >= 0x20 && unit < 0x80 && unit != '"' && unit != '\\') {
            out += char(unit);
        } else if (unit < 0x80) {
            const char named = namedEscape(unit);
            if (named) {
                const char escape[] = {'\\', named};
                out.append(escape, 2);
            } else {
                appendEscape(out, unit);
            }
        } else if (QChar::isHighSurrogate(unit) && at + 1 < end && at[1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, at[1].unicode()));
            // The second half has been written with the first; without this step it would follow
            // again as an unpaired escape.
            ++at;
        } else if (QChar::isSurrogate(unit)) {
            // UTF-8 has no form for half a pair, so the escape is what keeps its value.
            appendEscape(out, unit);
        } else {
            appendUtf8(out, unit);
        }
    }
    out += '"';
}

QByteArray JsonString::quoted(QStringView text)
{
    QByteArray out;
    append(out, text);
    return out;
}
