// SPDX-License-Identifier: GPL-3.0-or-later
// Characters that look like a character of the rule language, or like nothing at all, and
// are not it: a full-width colon, an en dash, a zero-width space, an Arabic-Indic digit.
#include "language/lookalike.h"

#include <QChar>

#include <algorithm>

namespace {

struct Named
{
    uint codePoint;
    const char *replacement; // UTF-8; empty for a character to take out
    const char *name;        // for one a user cannot see; null otherwise
};

// Sorted by code point. The full-width forms (U+FF01 to U+FF5E) and the digits of other
// scripts are told apart by rule, not listed.
// clang-format off
const Named table[] = {
    {0x00A0, " ", "espacio duro"},
    {0x00AD, "", "guion suave"},
    {0x02D0, ":", nullptr},
    {0x034F, "", "unión de grafemas"},
    {0x0391, "A", nullptr}, {0x0392, "B", nullptr}, {0x0395, "E", nullptr}, {0x0396, "Z", nullptr},
    {0x0397, "H", nullptr}, {0x0399, "I", nullptr}, {0x039A, "K", nullptr}, {0x039C, "M", nullptr},
    {0x039D, "N", nullptr}, {0x039F, "O", nullptr}, {0x03A1, "P", nullptr}, {0x03A4, "T", nullptr},
    {0x03A5, "Y", nullptr}, {0x03A7, "X", nullptr}, {0x03BF, "o", nullptr},
    {0x0405, "S", nullptr}, {0x0406, "I", nullptr}, {0x0410, "A", nullptr}, {0x0412, "B", nullptr},
    {0x0415, "E", nullptr}, {0x041A, "K", nullptr}, {0x041C, "M", nullptr}, {0x041D, "H", nullptr},
    {0x041E, "O", nullptr}, {0x0420, "P", nullptr}, {0x0421, "C", nullptr}, {0x0422, "T", nullptr},
    {0x0425, "X", nullptr}, {0x0430, "a", nullptr}, {0x0435, "e", nullptr}, {0x043E, "o", nullptr},
    {0x0440, "p", nullptr}, {0x0441, "c", nullptr}, {0x0442, "t", nullptr}, {0x0443, "y", nullptr}, {0x0445, "x", nullptr},
    {0x0455, "s", nullptr}, {0x0456, "i", nullptr},
    {0x060C, ",", nullptr},
    {0x061C, "", "marca de letra árabe"},
    {0x180E, "", "separador de vocales mongol"},
    {0x2000, " ", "espacio de cuadratín medio"}, {0x2001, " ", "espacio de cuadratín"},
    {0x2002, " ", "espacio medio"}, {0x2003, " ", "espacio largo"}, {0x2004, " ", "espacio de un tercio"},
    {0x2005, " ", "espacio de un cuarto"}, {0x2006, " ", "espacio de un sexto"},
    {0x2007, " ", "espacio de cifra"}, {0x2008, " ", "espacio de puntuación"},
    {0x2009, " ", "espacio fino"}, {0x200A, " ", "espacio ultrafino"},
    {0x200B, "", "espacio de ancho cero"}, {0x200C, "", "no unión de ancho cero"},
    {0x200D, "", "unión de ancho cero"}, {0x200E, "", "marca de izquierda a derecha"},
    {0x200F, "", "marca de derecha a izquierda"},
    {0x2010, "-", nullptr}, {0x2011, "-", nullptr}, {0x2012, "-", nullptr}, {0x2013, "-", nullptr},
    {0x2014, "-", nullptr}, {0x2015, "-", nullptr},
    {0x201A, ",", nullptr},
    {0x202A, "", "incrustación de izquierda a derecha"}, {0x202B, "", "incrustación de derecha a izquierda"},
    {0x202C, "", "fin de formato direccional"}, {0x202D, "", "forzado de izquierda a derecha"},
    {0x202E, "", "forzado de derecha a izquierda"}, {0x202F, " ", "espacio duro estrecho"},
    {0x2039, "<", nullptr}, {0x203A, ">", nullptr},
    {0x205F, " ", "espacio matemático"}, {0x2060, "", "unión de palabras"},
    {0x2061, "", "aplicación de función"}, {0x2062, "", "multiplicación invisible"},
    {0x2063, "", "separador invisible"}, {0x2064, "", "suma invisible"},
    {0x2066, "", "aislamiento de izquierda a derecha"}, {0x2067, "", "aislamiento de derecha a izquierda"},
    {0x2068, "", "aislamiento de primera dirección"}, {0x2069, "", "fin de aislamiento direccional"},
    {0x2190, "<-", nullptr}, {0x2192, "->", nullptr},
    {0x2212, "-", nullptr}, {0x2236, ":", nullptr},
    {0x2329, "<", nullptr}, {0x232A, ">", nullptr},
    {0x27E8, "<", nullptr}, {0x27E9, ">", nullptr}, {0x27F5, "<-", nullptr}, {0x27F6, "->", nullptr},
    {0x3000, " ", "espacio ideográfico"}, {0x3001, ",", nullptr},
    {0x3008, "<", nullptr}, {0x3009, ">", nullptr}, {0x3010, "[", nullptr}, {0x3011, "]", nullptr},
    {0xA789, ":", nullptr},
    {0xFE13, ":", nullptr}, {0xFE50, ",", nullptr}, {0xFE51, ",", nullptr}, {0xFE55, ":", nullptr},
    {0xFE58, "-", nullptr}, {0xFE63, "-", nullptr}, {0xFE64, "<", nullptr}, {0xFE65, ">", nullptr},
    {0xFE6B, "@", nullptr},
    {0xFEFF, "", "marca de orden de bytes"},
    {0xFF64, ",", nullptr},
};
// clang-format on

const Named *named(uint codePoint)
{
    const Named *end = table + sizeof(table) / sizeof(table[0]);
    // Binary search, so an entry added out of code point order could make itself or its neighbours
    // unfindable.
    const Named *found = std::lower_bound(table, end, codePoint,
                                          [](const Named &entry, uint value) { return entry.codePoint < value; });
    // lower_bound gives the first entry not below codePoint, which may be a larger one or the end;
    // only an exact match counts.
    return found != end && found->codePoint == codePoint ? found : nullptr;
}

// What stands for a look-alike in a rule: at most two characters, none for an invisible one.
struct Stand
{
    // Unused units stay zero, but size alone says how many count. The arrows need both.
    char16_t chars[2] = {0, 0};
    int size = 0;
};

// Whether codePoint is a look-alike, and what stands for it.
bool standFor(uint codePoint, Stand *stand)
{
    // ASCII is the rule language's own alphabet and is never a look-alike.
    if (codePoint < 0x80)
        return false;
    // This block repeats ASCII 0x21 to 0x7E in the same order, so a fixed shift maps it: U+FF1A
    // gives 0xFF1A - 0xFF01 + 0x21 = 0x3A, the colon. Full-width digits are settled here too.
    if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
        *stand = {{char16_t(codePoint - 0xFF01 + 0x21), 0}, 1};
        return true;
    }
    if (const Named *entry = named(codePoint)) {
        // Every replacement is ASCII.
        const int size = int(qstrlen(entry->replacement));
        *stand = {{char16_t(size > 0 ? entry->replacement[0] : 0), char16_t(size > 1 ? entry->replacement[1] : 0)},
                  size};
        return true;
    }
    const int digit = QChar::digitValue(codePoint);
    // The category keeps out superscripts such as U+00B2, which are not decimal digits. U+0663 has
    // the value 3 and becomes "3".
    if (QChar::category(codePoint) == QChar::Number_DecimalDigit && digit >= 0) {
        *stand = {{char16_t('0' + digit), 0}, 1};
        return true;
    }
    return false;
}

// The first look-alike at or after from: its start (-1 when none), length and stand-in.
int nextAt(QStringView text, int from, int *length, uint *codePoint, Stand *stand)
{
    const int size = int(text.size());
    for (int i = qMax(0, from); i < size; ++i) {
        const ushort unit = text[i].unicode();
        if (unit < 0x80)
            continue;
        *codePoint = unit;
        *length = 1;
        // Only a complete pair is joined. A lone surrogate is looked up as its own value, matches
        // nothing and is stepped over.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            *codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            *length = 2;
        }
        if (standFor(*codePoint, stand))
            return i;
        // Skips the second half of a pair; the loop's own increment covers the first unit.
        i += *length - 1;
    }
    return -1;
}

} // namespace

// A negative from counts as 0. To go on after a hit, pass its start plus its length.
LookAlike::Found LookAlike::next(QStringView text, int from)
{
    int length = 0;
    uint codePoint = 0;
    Stand stand;
    // length and codePoint are also written for characters that turn out harmless, so they mean
    // something only when at is not negative.
    const int at = nextAt(text, from, &length, &codePoint, &stand);
    if (at < 0)
        return {};
    return {at, length, codePoint, QString::fromUtf16(stand.chars, stand.size)};
}

QString LookAlike::mended(QStringView text)
{
    QString out;
    int done = 0;
    int length = 0;
    uint codePoint = 0;
    Stand stand;
    for (int at = nextAt(text, 0, &length, &codePoint, &stand); at >= 0;
         at = nextAt(text, at + length, &length, &codePoint, &stand)) {
        // done is still 0 only before the first hit, since every hit moves it to at least 1. The
        // reserve is an estimate: an arrow grows from one unit to two.
        if (done == 0)
            out.reserve(int(text.size()));
        out.append(text.mid(done, at - done));
        // A size of 0 appends nothing, which is how an invisible character is taken out.
        out.append(reinterpret_cast<const QChar *>(stand.chars), stand.size);
        done = at + length;
    }
    if (done == 0)
        return text.toString();
    out.append(text.mid(done));
    return out;
}

QString LookAlike::codePointName(uint codePoint)
{
    // Four is the least width, not the most: 0xA0 gives "U+00A0", while 0x1D7CE keeps its five
    // digits.
    return QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
}

QString LookAlike::invisibleName(uint codePoint)
{
    const Named *entry = named(codePoint);
    // Empty both for a code point outside the table, such as a full-width form, and for a listed
    // one whose name is null, such as the en dash.
    return entry && entry->name ? QString::fromUtf8(entry->name) : QString();
}
