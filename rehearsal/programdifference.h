// SPDX-License-Identifier: GPL-3.0-or-later
// One way in which what a virtual device holds differs from what the text compiles to.
#pragma once

#include <QByteArray>
#include <QString>

struct ProgramDifference
{
    enum class Kind {
        MissingDevice,   // the text programs it; it received no programming
        ExtraDevice,     // it received a programming the text does not give it
        RecordMissing,   // a record of the text it does not hold
        RecordDifferent, // at a record's place, another record
        RecordExtra,     // a record the text does not have
        SentTwice,       // a record of the text it holds more often than the text has it
        OutOfOrder,      // its records, or its messages, not in the text's order
        TooFast,         // messages closer than the pause
        Unfinished,      // its programming did not come to /endprog
    };

    Kind kind = Kind::MissingDevice;
    int device = 0;
    // The place of the record in the device's programming, counted from 1 within its /send
    // or its /receive records; 0 when the difference is not about one record.
    int index = 0;
    bool receive = false; // the record is a /receive record
    QString expected;     // the record as a rule line, when there is one to name
    QString received;
    QString detail; // OutOfOrder, TooFast, Unfinished: what was seen; SentTwice: how many times

    // One Spanish line: "7: falta el registro /receive 1: 7<-t1:5@Vol[10,100]".
    QString text() const;
    // "missing-device", "record-different", … for JSON.
    QByteArray code() const;
};
