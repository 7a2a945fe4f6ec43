// SPDX-License-Identifier: GPL-3.0-or-later
// The receive-rule parser: "7<-t1:5@Vol[10,100] # nota" becomes one receive record of device 7.
#pragma once

#include "language/records.h"
#include "language/rulefault.h"
#include "language/ruleparts.h"

#include <QString>
#include <QStringView>

class ReceiveRule
{
public:
    // The rule's shape as a regular expression. The scanner in match() gives the same groups
    // in linear time (a backtracking engine is quadratic on it), with one deliberate
    // difference: digits are ASCII 0-9 only. White space is what QChar::isSpace calls white
    // space.
    static constexpr const char *pattern = "^(\\d{1,3})<-(.*):(\\d{1,3})@(.*?)(\\[(\\d+,)?(\\d+)\\])?(\\s*#.*)*$";

    // The largest value a mapping may give.
    static constexpr int maxMappingValue = 127;

    struct Match
    {
        bool matched = false;
        QStringView receiver; // group 1
        QStringView sensor;   // group 2: up to the last ":" followed by 1-3 digits and "@"
        QStringView sender;   // group 3
        QStringView action;   // group 4: the shortest text that lets the rest end the line
        bool hasMapping = false;
        QStringView mapping; // group 5: "[a,b]" or "[b]"
        bool hasFirstValue = false;
        QStringView firstValue; // group 6: "a," including the comma
        QStringView lastValue;  // group 7: "b"
        bool hasComment = false;
        QStringView comment; // group 8: white space, "#" and the rest of the line
    };

    static Match match(QStringView line);

    // Checks a line against the rules for receive rules, given its match. On success fills
    // receiver and record and returns true; otherwise fills fault and returns false.
    static bool read(QStringView line, const Match &match, int *receiver, ReceiveRecord *record, RuleFault *fault);
    // The parts of a matched line, in order.
    static void parts(QStringView line, const Match &match, RulePartSink *sink);
};
