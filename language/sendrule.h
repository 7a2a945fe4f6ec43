// SPDX-License-Identifier: GPL-3.0-or-later
// The send-rule parser: "5->t1,ax:7,9-12 # comment" becomes one send record of device 5.
#pragma once

#include "language/records.h"
#include "language/rulefault.h"
#include "language/ruleparts.h"

#include <QStringView>

class SendRule
{
public:
    // The rule's shape as a regular expression. The scanner in match() gives the same groups
    // in linear time, with one deliberate difference: digits are ASCII 0-9 only.
    static constexpr const char *pattern = "^(\\d{1,3})->(.*):(.*)$";
    // Destinations (IDs or ranges) one rule may name.
    static constexpr int maxDestinations = 3;

    struct Match
    {
        bool matched = false;
        QStringView sender;       // group 1
        QStringView sensors;      // group 2: from the arrow to the last ":"
        QStringView destinations; // group 3: everything after the last ":"
    };

    static Match match(QStringView line);

    // Checks a line against the rules for send rules, given its match. On success fills
    // sender and record and returns true; otherwise fills fault and returns false.
    static bool read(QStringView line, const Match &match, int *sender, SendRecord *record, RuleFault *fault);
    // The parts of a matched line, in order.
    static void parts(QStringView line, const Match &match, RulePartSink *sink);
};
