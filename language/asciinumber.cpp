// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal numbers written with ASCII digits, judged by their exact value.
#include "asciinumber.h"

bool AsciiNumber::parse(QStringView text, int *value)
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

int AsciiNumber::leadingDigits(QStringView text)
{
    int count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    return count;
}
