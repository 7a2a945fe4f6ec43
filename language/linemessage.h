// SPDX-License-Identifier: GPL-3.0-or-later
// The shape shared by rule error messages: text, line number, blank, the line in quotes.
#pragma once

#include <QString>
#include <QStringView>

class LineMessage
{
public:
    static QString format(const char *message, int lineNumber, QStringView line);
};
