// SPDX-License-Identifier: GPL-3.0-or-later
// One datagram as a virtual device took it: what it decoded to, when, and what was wrong.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

struct ReceivedMessage
{
    // Unknown: an OSC message of another name; NotOsc: nothing a device could read (bytes
    // that are not OSC, a bundle, a datagram cut short or too long).
    enum class Kind { Initprog, Send, Receive, Commit, Endprog, Unknown, NotOsc };

    int device = 0; // the device whose address it came to
    Kind kind = Kind::NotOsc;
    QByteArray name;        // the OSC address, "/send"; empty when not OSC
    QVector<int> arguments; // the int32 arguments, in order (others are not kept)
    QByteArray types;       // the type tags without the comma, "iiiiiiii"
    int size = 0;           // the datagram's length in bytes
    // The right count of int32 arguments for its name: a record can be read from it.
    bool wellFormed = false;
    qint64 time = 0; // nanoseconds on the listener's clock
    qint64 gap = -1; // nanoseconds since the device's previous message; -1 for its first
    // Not part of any programming: not OSC, unknown, or outside /initprog ... /endprog.
    bool apart = false;
    QStringList problems; // each a short Spanish sentence

    bool isRecord() const { return kind == Kind::Send || kind == Kind::Receive; }

    // The line qcfc prints: "5: /send 0 129 7 7 9 12 0 0 (+250,0 ms)", and for bytes that
    // are not OSC "5: 13 bytes que no son OSC".
    QString text() const;
    // A span in milliseconds with one decimal and a comma, as "250,0 ms".
    static QString milliseconds(qint64 nanoseconds);
};

Q_DECLARE_METATYPE(ReceivedMessage)
