// SPDX-License-Identifier: GPL-3.0-or-later
// A line the verification pass skips although it looks like a rule: a device number and a
// sign that stands for an arrow ("5=>t1:7", "5→t1:7", "5−>t1:7" with a minus sign, "5-t1:7").
#pragma once

#include <QStringView>

class RuleLikeLine
{
public:
    struct Sign
    {
        bool found = false;
        bool receive = false; // it stands for "<-"; otherwise for "->"
        int start = 0;        // in UTF-16 code units from the line's start
        int length = 0;

        // The arrow it stands for.
        const char *arrow() const { return receive ? "<-" : "->"; }
    };

    // The sign of a line that holds neither arrow, is no comment and no single word (a line
    // the verification pass skips): optional blanks, a number, optional blanks, then either a
    // sign that can only be an arrow (a dash, "=" or "~" with ">" or "<" and their look-alikes,
    // an arrow character) or a lone dash, "=", ">" or "<" before a name and a ":".
    static Sign find(QStringView line);
};
