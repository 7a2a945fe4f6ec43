// SPDX-License-Identifier: GPL-3.0-or-later
// Records back to rule lines: what a device holds, written as the rules that compile to it.
#pragma once

#include "language/receiverecord.h"
#include "language/sendrecord.h"

#include <QString>
#include <QStringList>

class VirtualDeviceState;

class RuleLines
{
public:
    // Compilable: a line that compiles back to the same record. Shown: the same, except that
    // an action code that two different actions share (English and Spanish lists part at
    // code 13) is written with both names and the code, "Wave2/Delay1 (13)".
    enum class Naming { Compilable, Shown };

    // "5->t1,ax:7,9-12". A record with a value no rule compiles to comes as its numbers,
    // "5-> [0, 0, 7, 7, 0, 0, 0, 0]".
    static QString ofSend(int device, const SendRecord &record);
    // "7<-t1:5@Vol[10,100]"; "7<- [0, 5, 99, 255, 255]" for a record no rule compiles to.
    static QString ofReceive(int device, const ReceiveRecord &record, Naming naming);
    // The name of an action code: the English one (the same action in both lists) up to
    // code 12; from 13 on the English one when Compilable and both when Shown; "VolRuido"
    // for 20, which only Spanish has. Empty for a code outside the lists.
    static QString actionName(int code, Naming naming);
    // A device's send records and then its receive records, one line each.
    static QStringList ofDevice(int device, const VirtualDeviceState &state, Naming naming);
};
