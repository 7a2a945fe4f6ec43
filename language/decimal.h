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
};
