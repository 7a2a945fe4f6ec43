// SPDX-License-Identifier: GPL-3.0-or-later
// The shape shared by rule error messages: text, line number, blank, the line in quotes.
#include "linemessage.h"

QString LineMessage::format(const char *message, int lineNumber, QStringView line)
{
    return QString::fromUtf8(message) + QString::number(lineNumber) + QStringLiteral(" \"")
        + line.toString() + QLatin1Char('"');
}
