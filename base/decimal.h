// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers appended in decimal to UTF-8 text, without a string per number: the JSON of a
// million records and the warnings of a million lines are made of little else.
#pragma once

#include <QByteArray>

class Decimal
{
public:
    // Writes value at to and returns the position after it; at most 11 characters.
    static char *write(char *to, int value)
    {
        // Device IDs, codes and mapping values are below 1000: one table lookup each.
        if (unsigned(value) < 1000u) {
            const char *entry = smallNumbers().text[value];
            const int length = entry[3];
            for (int i = 3 - length; i < 3; ++i)
                *to++ = entry[i];
            return to;
        }
        char digits[12];
        int at = sizeof digits;
        const bool negative = value < 0;
        unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
        do {
            digits[--at] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            digits[--at] = '-';
        for (; at < int(sizeof digits); ++at)
            *to++ = digits[at];
        return to;
    }

    static void append(QByteArray &out, int value)
    {
        char digits[12];
        out.append(digits, int(write(digits, value) - digits));
    }

private:
    // Each number below 1000 as three digits right-aligned, then how many of them it uses.
    struct SmallNumbers
    {
        char text[1000][4];
    };
    static const SmallNumbers &smallNumbers()
    {
        static constexpr SmallNumbers table = [] {
            SmallNumbers made{};
            for (int n = 0; n < 1000; ++n) {
                made.text[n][0] = char('0' + n / 100);
                made.text[n][1] = char('0' + n / 10 % 10);
                made.text[n][2] = char('0' + n % 10);
                made.text[n][3] = char(n >= 100 ? 3 : n >= 10 ? 2 : 1);
            }
            return made;
        }();
        return table;
    }
};
