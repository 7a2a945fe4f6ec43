// SPDX-License-Identifier: GPL-3.0-or-later
// A value from the command line or a file, as an error message quotes it: whole when short,
// cut when long, so that a mistyped 5,000-character argument does not bury the message.
#pragma once

#include <QString>

class QuotedValue
{
public:
    static constexpr int longest = 64;

    // value itself when it has at most `longest` characters; otherwise its first characters
    // (never half a surrogate pair) and "…".
    static QString cut(const QString &value);
};
