// SPDX-License-Identifier: GPL-3.0-or-later
// The shape shared by rule error messages: text, line number, blank, the line in quotes.
#include "language/linemessage.h"

QString LineMessage::format(const char *message, int lineNumber, QStringView line)
{
    // Built in place: the line may be megabytes long.
    const QString head = QString::fromUtf8(message) + QString::number(lineNumber) + QStringLiteral(" \"");
    QString text;
    text.reserve(head.size() + int(line.size()) + 1);
    text.append(head).append(line.data(), int(line.size())).append(QLatin1Char('"'));
    return text;
}
