// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a rule line, as the editor colours them.
#pragma once

enum class RulePart {
    Id,          // the device at the start of a rule, and the sender of a receive rule
    Arrow,       // "->" or "<-"
    Sensor,      // a valid sensor name
    Destination, // the digits of a destination of a send rule
    Action,      // a valid action name
    Mapping,     // a mapping value
    Comment,     // a comment line, or the comment after a rule
};

// Receives the parts of one line, each as a start and a length within the line.
class RulePartSink
{
public:
    virtual void part(RulePart part, int start, int length) = 0;

protected:
    ~RulePartSink() = default;
};
