// SPDX-License-Identifier: GPL-3.0-or-later
// Which check a rule line failed, and the part of the line the error is about.
#pragma once

struct RuleFault
{
    // In the order the checks run. Each has a row in FaultTable: its code and its sentence.
    enum class Kind : unsigned char {
        None,
        EmptyDocument,     // a text without lines: the document's fault, no line's
        SingleWord,        // a line of one word
        SendShape,         // no "ID->...:..." shape
        EmptySensorList,   // "5->:7"
        SensorName,        // a piece of the sensor list that is no sensor
        EmptyDestinations, // nothing after the last ":"
        TooManyRanges,     // more than three destinations
        DestinationNumber, // a destination that is no number
        DestinationRange,  // a destination outside 2-254
        RangeSyntax,       // a range whose ends are not both numbers
        RangeBound,        // an end of a range outside 2-254
        ReceiveShape,      // no "ID<-...:ID@..." shape
        ReceiverRange,     // a receiver outside 2-254
        EmptySensor,       // "7<-:5@Vol"
        SensorText,        // a receive rule's sensor that is no sensor
        EmptyAction,       // nothing after "@"
        ActionName,        // an action text that is no action
        MappingRange,      // a mapping value above 127
    };

    bool isFault() const { return kind != Kind::None; }

    Kind kind = Kind::None;
    // The part of the line, in UTF-16 code units from its start; the whole line when nothing
    // narrower can be told. Never empty on a line with a fault.
    int start = 0;
    int length = 0;
};
