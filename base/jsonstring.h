// SPDX-License-Identifier: GPL-3.0-or-later
// A text as a JSON string, quotes included, written straight into UTF-8 bytes: the one place
// that escapes JSON strings laid out by hand.
#pragma once

#include <QByteArray>
#include <QStringView>

// The bytes are those QJsonDocument writes for the same text, so hand-laid JSON and the
// toolkit's read alike: " and \ escaped, \b \f \n \r \t by name, the other control characters
// and any unpaired surrogate as \u00XX (lower-case hex), everything else as plain UTF-8.
class JsonString
{
public:
    static void append(QByteArray &out, QStringView text);
    static QByteArray quoted(QStringView text);
};
