// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks of a text as an editor holds them: the one place that knows where a block ends.
#include "base/textblocks.h"

QLatin1String TextBlocks::text(Terminator terminator)
{
    static const char *const texts[] = {"", "\n", "\r", "\r\n"};
    return QLatin1String(texts[int(terminator)]);
}

QString TextBlocks::withLineFeeds(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
