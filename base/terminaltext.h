// SPDX-License-Identifier: GPL-3.0-or-later
// Text shown on a terminal or in the window's console with its control characters made
// visible, so that a rule file cannot move the cursor, recolour the terminal or reorder what
// either shows. Both use this one escaping, so a quoted line reads the same in both.
#pragma once

#include <QString>

class TerminalText
{
public:
    enum class Style {
        Console, // \x1b for C0, DEL and C1 controls, \u202e and \U000e0001 for the rest
        Json,    // \u001b and \u202e: still valid JSON with the same meaning
    };

    // Escapes control characters other than line feed and tab, format characters (the
    // bidirectional controls among them), the line and paragraph separators, and half a
    // surrogate pair alone, which stands for a byte of a file name that is not UTF-8
    // (FileName): "\xff" on the console. Text with
    // nothing to escape comes back as it is, without a copy.
    static QString escape(const QString &text, Style style);
};
