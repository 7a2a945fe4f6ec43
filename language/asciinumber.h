// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers written with ASCII digits, judged by their exact value.
#pragma once

#include <QStringView>

// Digits of other scripts are not digits here: a rule writes numbers with 0-9 only.
class AsciiNumber
{
public:
    // Any value at or above this one is out of every range the language knows.
    static constexpr int saturation = 1000000;

    static bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

    // True when text is one or more ASCII digits. value receives the number, or
    // `saturation` when it is larger, so 99999999999 can never wrap into a small value.
    static bool parse(QStringView text, int *value)
    {
        if (text.isEmpty())
            return false;
        int result = 0;
        for (QChar c : text) {
            if (!isDigit(c))
                return false;
            if (result < saturation)
                result = result * 10 + (c.unicode() - '0');
        }
        *value = result < saturation ? result : saturation;
        return true;
    }

    // Number of ASCII digits at the start of text.
    static int leadingDigits(QStringView text)
    {
        int count = 0;
        while (count < text.size() && isDigit(text[count]))
            ++count;
        return count;
    }
};
