// SPDX-License-Identifier: GPL-3.0-or-later
// One way in which what a virtual device holds differs from the text.
#include "rehearsal/programdifference.h"

// Turns one difference into words for a reader and into a fixed code for JSON. Both methods switch
// on kind, and text() takes from the other fields just what that kind uses: a SentTwice for device
// 7 with index 1, detail "2" and received "7->t1:9" reads "7: el registro /send 1 llegó 2 veces:
// 7->t1:9".
QString ProgramDifference::text() const
{
    // Built for every kind, but put into the sentence only by the four that concern one record;
    // for the others index may be 0.
    const QString record =
        QStringLiteral("%1 %2").arg(receive ? QStringLiteral("/receive") : QStringLiteral("/send")).arg(index);
    QString sentence;
    switch (kind) {
    case Kind::MissingDevice:
        sentence = QString::fromUtf8("no recibió ninguna programación");
        break;
    case Kind::ExtraDevice:
        sentence = QString::fromUtf8("recibió una programación que el texto no le da");
        break;
    case Kind::RecordMissing:
        // Both strings go into one arg() call, which replaces them in a single pass, so a "%1"
        // inside a rule line would stay as it is.
        sentence = QString::fromUtf8("falta el registro %1: %2").arg(record, expected);
        break;
    case Kind::RecordDifferent:
        sentence =
            QString::fromUtf8("el registro %1 es distinto: se esperaba %2, llegó %3").arg(record, expected, received);
        break;
    case Kind::RecordExtra:
        sentence = QString::fromUtf8("el registro %1 sobra: %2").arg(record, received);
        break;
    case Kind::SentTwice:
        sentence = QString::fromUtf8("el registro %1 llegó %2 veces: %3").arg(record, detail, received);
        break;
    case Kind::OutOfOrder:
        sentence = QString::fromUtf8("fuera de orden: %1").arg(detail);
        break;
    case Kind::TooFast:
        sentence = QString::fromUtf8("demasiado rápido: %1").arg(detail);
        break;
    case Kind::Unfinished:
        sentence = QString::fromUtf8("su programación no terminó (%1)").arg(detail);
        break;
    }
    return QString::number(device) + QStringLiteral(": ") + sentence;
}

QByteArray ProgramDifference::code() const
{
    switch (kind) {
    case Kind::MissingDevice:
        return "missing-device";
    case Kind::ExtraDevice:
        return "extra-device";
    case Kind::RecordMissing:
        return "record-missing";
    case Kind::RecordDifferent:
        return "record-different";
    case Kind::RecordExtra:
        return "record-extra";
    case Kind::SentTwice:
        return "sent-twice";
    case Kind::OutOfOrder:
        return "out-of-order";
    case Kind::TooFast:
        return "too-fast";
    case Kind::Unfinished:
        return "unfinished";
    }
    // Reached only if kind holds none of the enumerators. With no default label, a compiler can
    // warn when a new kind is not handled here.
    return QByteArray();
}
