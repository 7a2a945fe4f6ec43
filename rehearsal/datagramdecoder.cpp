// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a datagram as a device would: liblo's OSC decoder, then the device's expectations.
#include "rehearsal/datagramdecoder.h"

#include "language/receiverecord.h"
#include "language/sendrecord.h"
#include "base/quotedvalue.h"

#include <lo/lo.h>

#include <cstring>
#include <memory>

namespace {

using LoMessage = std::unique_ptr<std::remove_pointer_t<lo_message>, void (*)(lo_message)>;

// One row of what a device accepts: the full address, the kind it maps to and how many int32
// arguments must follow it.
struct Expected
{
    const char *name;
    ReceivedMessage::Kind kind;
    int count;
};

// decode() looks names up here, and the counts guard the index reads further on. A /send carries
// two mask bytes and then a first and last value per destination slot, hence slots * 2 + 2. The
// /receive count follows the record's tuple, so it changes along with it.
const Expected expectedMessages[] = {
    {"/initprog", ReceivedMessage::Kind::Initprog, 1},
    {"/send", ReceivedMessage::Kind::Send, SendRecord::destinationSlots * 2 + 2},
    {"/receive", ReceivedMessage::Kind::Receive, int(std::tuple_size<ReceiveRecord::Values>::value)},
    {"/commit", ReceivedMessage::Kind::Commit, 1},
    {"/endprog", ReceivedMessage::Kind::Endprog, 1},
};

// Turns liblo's error code into a remark for the user. Codes that mean the same to a reader share
// one text, and one without a text of its own is shown by number.
QString notOsc(int code)
{
    switch (code) {
    case LO_ESIZE:
        return QString::fromUtf8(
            "no es un mensaje OSC: su longitud no es la de un mensaje (cortado o con bytes de más)");
    case LO_EINVALIDPATH:
    case LO_ENOPATH:
        return QString::fromUtf8("no es un mensaje OSC: no empieza por una dirección «/…»");
    case LO_ENOTYPE:
        return QString::fromUtf8("no es un mensaje OSC: le falta la lista de tipos");
    case LO_EINVALIDTYPE:
    case LO_EBADTYPE:
        return QString::fromUtf8("no es un mensaje OSC: su lista de tipos no es válida");
    case LO_EINVALIDARG:
        return QString::fromUtf8("no es un mensaje OSC: sus argumentos están cortados");
    default:
        return QString::fromUtf8("no es un mensaje OSC (liblo: error %1)").arg(code);
    }
}

// What the type tags hold against the int32 arguments a name takes.
QString typeProblem(const QByteArray &name, const QByteArray &types, int count)
{
    // Types are checked before the count, so tags "if" on a message that takes one integer are
    // reported as a wrong second argument, not as one argument too many. Only the first wrong type
    // is reported.
    for (int at = 0; at < types.size(); ++at) {
        if (types.at(at) != 'i')
            return QString::fromUtf8("%1: el argumento %2 es de tipo «%3», no un entero de 32 bits («i»)")
                .arg(QString::fromLatin1(name))
                .arg(at + 1)
                .arg(QLatin1Char(types.at(at)));
    }
    if (types.size() != count)
        return QString::fromUtf8("%1 lleva %2 %3, no %4")
            .arg(QString::fromLatin1(name))
            .arg(count)
            .arg(count == 1 ? QStringLiteral("entero") : QStringLiteral("enteros"))
            .arg(types.size());
    return QString();
}

// Both ends are allowed: with 0-255, 255 passes and 256 is reported. The text puts the slash
// before what, so callers leave it out.
void checkRange(QStringList &problems, const char *what, int value, int low, int high)
{
    if (value < low || value > high)
        problems.append(
            QString::fromUtf8("/%1 es %2, fuera de %3-%4").arg(QString::fromUtf8(what)).arg(value).arg(low).arg(high));
}

} // namespace

// Needs the full count of values, which decode() has checked by then: the mask in 0 and 1, then
// the slots' pairs from 2 on. It gathers every problem instead of stopping at the first.
QStringList DatagramDecoder::sendProblems(const QVector<int> &values)
{
    QStringList problems;
    checkRange(problems, "send: el byte alto de la máscara", values.at(0), 0, 255);
    checkRange(problems, "send: el byte bajo de la máscara", values.at(1), 0, 255);
    if (values.at(0) == 0 && values.at(1) == 0)
        problems.append(QString::fromUtf8("/send: la máscara no envía ningún sensor"));
    bool unusedBefore = false;
    bool anyUsed = false;
    // Slot 0 reads values 2 and 3, slot 1 reads 4 and 5, and so on.
    for (int slot = 0; slot < SendRecord::destinationSlots; ++slot) {
        const int first = values.at(2 + 2 * slot);
        const int last = values.at(3 + 2 * slot);
        const QString which = QString::fromUtf8("/send: el destino %1").arg(slot + 1);
        // A pair is either both zero, an empty slot, or both set. A half-empty one such as 5-0
        // counts neither as empty nor as used, so if no other slot is used the message is also
        // reported as having no destination.
        if ((first == 0) != (last == 0)) {
            problems.append(which + QString::fromUtf8(" tiene un extremo 0 y el otro no (%1-%2)").arg(first).arg(last));
            continue;
        }
        // Empty slots may only trail: with 0-0 followed by 5-9, the second slot is reported for
        // coming after a gap.
        if (first == 0) {
            unusedBefore = true;
            continue;
        }
        for (int end : {first, last}) {
            if (end < 2 || end > 254)
                problems.append(which + QString::fromUtf8(" nombra %1, fuera de 2-254").arg(end));
        }
        if (unusedBefore)
            problems.append(which + QString::fromUtf8(" viene tras un destino vacío"));
        // Set even when an end is out of range, so a bad destination is not also reported as a
        // missing one.
        anyUsed = true;
    }
    if (!anyUsed)
        problems.append(QString::fromUtf8("/send: no tiene ningún destino"));
    return problems;
}

QStringList DatagramDecoder::receiveProblems(const QVector<int> &values)
{
    QStringList problems;
    checkRange(problems, "receive: el sensor", values.at(0), 0, 15);
    checkRange(problems, "receive: el emisor", values.at(1), 0, 999);
    checkRange(problems, "receive: la acción", values.at(2), 0, 20);
    // The two mapping values may each be noValue, which is exempt from the range. Indexes 3 and 4
    // are shown to the user as values 1 and 2.
    for (int at : {3, 4}) {
        const int value = values.at(at);
        if (value != ReceiveRecord::noValue && (value < 0 || value > 127))
            problems.append(QString::fromUtf8("/receive: el valor %1 del mapeo es %2, fuera de 0-127 (255: sin valor)")
                                .arg(at - 2)
                                .arg(value));
    }
    if (values.at(3) != ReceiveRecord::noValue && values.at(4) == ReceiveRecord::noValue)
        problems.append(QString::fromUtf8("/receive: el mapeo tiene primer valor y no último"));
    return problems;
}

// Checks run from the outside in: size, bundle, OSC form, name, types and count, then values. Each
// stage relies on the ones before it, and a failure up to the count ends the decoding with what
// was filled in so far.
ReceivedMessage DatagramDecoder::decode(const QByteArray &datagram)
{
    ReceivedMessage message;
    message.size = datagram.size();
    if (datagram.size() > longest) {
        message.problems.append(QString::fromUtf8("datagrama demasiado largo: %1 bytes").arg(datagram.size()));
        return message;
    }
    // The literal's explicit zero is part of the comparison, so all eight bytes must match.
    if (datagram.startsWith(QByteArrayLiteral("#bundle\0"))) {
        message.problems.append(
            QString::fromUtf8("un paquete OSC («#bundle»): un dispositivo solo lee mensajes sueltos"));
        return message;
    }
    QByteArray bytes = datagram; // liblo asks for a writable buffer
    int result = 0;
    // A null result means the bytes were refused, and only then is the code in result turned into
    // a remark. The smart pointer frees the message on every way out.
    const LoMessage decoded(lo_message_deserialise(bytes.data(), size_t(bytes.size()), &result), lo_message_free);
    if (!decoded) {
        message.problems.append(notOsc(result));
        return message;
    }
    // The decoder checked that the address is a string ended within the datagram.
    message.name = QByteArray(datagram.constData());
    message.types = QByteArray(lo_message_get_types(decoded.get()));
    // The array belongs to the decoded message, so the values are copied out while it lives.
    lo_arg **arguments = lo_message_get_argv(decoded.get());
    for (int at = 0; at < message.types.size(); ++at) {
        // Arguments of other types are skipped, so arguments can be shorter than types until
        // typeProblem() has passed.
        if (message.types.at(at) != 'i')
            continue;
        // liblo points into the message's data, where a 32-bit argument is aligned to 4 bytes
        // only; read through the union type it would be an 8-byte aligned access.
        qint32 value = 0;
        std::memcpy(&value, arguments[at], sizeof value);
        message.arguments.append(value);
    }

    const Expected *expected = nullptr;
    for (const Expected &candidate : expectedMessages) {
        if (message.name == candidate.name)
            expected = &candidate;
    }
    if (!expected) {
        message.kind = ReceivedMessage::Kind::Unknown;
        message.problems.append(
            QString::fromUtf8("mensaje desconocido: %1").arg(QuotedValue::cut(QString::fromUtf8(message.name))));
        return message;
    }
    message.kind = expected->kind;
    const QString wrongTypes = typeProblem(message.name, message.types, expected->count);
    if (!wrongTypes.isEmpty()) {
        message.problems.append(wrongTypes);
        return message;
    }
    // Says that name, types and count are right, not that the values are: problems may still be
    // added below.
    message.wellFormed = true;
    // The last branch is left with the kinds that take a single integer, which must be 0; the
    // count check guarantees that first() has one to read.
    if (message.kind == ReceivedMessage::Kind::Send)
        message.problems += sendProblems(message.arguments);
    else if (message.kind == ReceivedMessage::Kind::Receive)
        message.problems += receiveProblems(message.arguments);
    else if (message.arguments.first() != 0)
        message.problems.append(QString::fromUtf8("%1 lleva 0, no %2")
                                    .arg(QString::fromLatin1(message.name))
                                    .arg(message.arguments.first()));
    return message;
}
