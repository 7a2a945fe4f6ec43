// SPDX-License-Identifier: GPL-3.0-or-later
// One line of rule text read as the verification pass reads it: its kind, its record or its
// error, and the parts the editor colours.
#pragma once

#include "language/records.h"
#include "language/rulefault.h"
#include "language/ruleparts.h"

#include <QStringView>

class RuleLine
{
public:
    enum class Kind {
        Ignored,        // blank, or free text that is not a single word
        SingleWord,     // abc, t1, 123: always an error
        Comment,        // optional white space, then "#"
        Send,           // holds "->"
        Receive,        // holds "<-"
        SendAndReceive, // holds both: read by both parsers, the send parser first
    };

    // Reads one line without its terminator. parts, when given, receives the line's parts in order: what a rule's shape
    // places (IDs, arrows, destinations, comment) and the words that are valid names, also
    // on a line with an error, for colouring.
    static RuleLine read(QStringView line, RulePartSink *parts = nullptr);

    // The length of a rule without its comment and the blanks before that: a valid rule's
    // comment starts at its first "#".
    static int ruleLength(QStringView line);

    bool isError() const { return fault.isFault(); }
    bool isRule() const { return hasSend || hasReceive; }

    Kind kind = Kind::Ignored;
    // Which check the line failed, and the part of the line it is about; None when the line
    // is accepted or ignored. FaultTable words it.
    RuleFault fault;
    bool hasSend = false;
    int sender = 0;
    SendRecord send = {};
    bool hasReceive = false;
    int receiver = 0;
    ReceiveRecord receive = {};
    // Where a valid receive rule's action name stands in the line, so that what is asked of
    // the name later (its list) reads no more than the name.
    int actionStart = 0;
    int actionLength = 0;
};
