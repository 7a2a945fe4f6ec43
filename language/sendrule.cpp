// SPDX-License-Identifier: GPL-3.0-or-later
// The send-rule parser: "5->t1,ax:7,9-12 # comment" becomes one send record of device 5.
#include "language/sendrule.h"

#include "language/asciinumber.h"
#include "language/deviceid.h"
#include "language/nametables.h"
#include "language/pieces.h"
#include "language/textlines.h"

SendRule::Match SendRule::match(QStringView line)
{
    Match m;
    const int digits = AsciiNumber::leadingDigits(line);
    if (digits < 1 || digits > 3 || line.size() < digits + 2 || line[digits] != QLatin1Char('-')
        || line[digits + 1] != QLatin1Char('>'))
        return m;
    const QStringView rest = line.mid(digits + 2);
    const qsizetype colon = TextLines::lastIndexOf(rest, QLatin1Char(':'));
    if (colon < 0)
        return m;
    m.matched = true;
    m.sender = line.left(digits);
    m.sensors = rest.left(colon);
    m.destinations = rest.mid(colon + 1);
    return m;
}

bool SendRule::read(QStringView line, const Match &m, int *senderId, SendRecord *result, RuleFault *fault)
{
    const auto at = [&](QStringView part) { return int(part.data() - line.data()); };
    const auto fail = [&](RuleFault::Kind kind, int start, int length) {
        *fault = {kind, start, length};
        return false;
    };

    if (!m.matched)
        return fail(RuleFault::Kind::SendShape, 0, int(line.size()));
    int sender = 0;
    AsciiNumber::parse(m.sender, &sender);
    // The arrow and the ":" that close in on the missing list.
    if (m.sensors.isEmpty())
        return fail(RuleFault::Kind::EmptySensorList, int(m.sender.size()), 3);

    int mask = 0;
    for (Pieces names(m.sensors, QLatin1Char(',')); !names.atEnd();) {
        const QStringView name = names.next();
        const int index = NameTables::sensorIndex(name);
        if (index < 0) {
            // An empty piece is a doubled or stray ",": the comma is what is wrong.
            const int start = at(name);
            const bool empty = name.isEmpty();
            return fail(RuleFault::Kind::SensorName, empty && start > at(m.sensors) ? start - 1 : start,
                        empty ? 1 : int(name.size()));
        }
        mask |= 1 << index;
    }

    if (m.destinations.isEmpty())
        return fail(RuleFault::Kind::EmptyDestinations, at(m.destinations) - 1, 1);
    QStringView destinations = m.destinations;
    const qsizetype hash = TextLines::indexOf(destinations, QLatin1Char('#'));
    if (hash >= 0)
        destinations = destinations.left(hash);
    destinations = destinations.trimmed();

    if (Pieces::count(destinations, QLatin1Char(',')) > maxDestinations)
        return fail(RuleFault::Kind::TooManyRanges, at(destinations), int(destinations.size()));

    SendRecord record(mask);
    Pieces pieces(destinations, QLatin1Char(','));
    for (int i = 0; !pieces.atEnd(); ++i) {
        const QStringView piece = pieces.next();
        // An empty piece is told by the "," beside it.
        const int pieceStart = piece.isEmpty() && at(piece) > at(destinations) ? at(piece) - 1 : at(piece);
        const int pieceLength = qMax(1, int(piece.size()));
        Pieces parts(piece, QLatin1Char('-'));
        const QStringView firstPart = parts.next();
        int first = 0;
        int last = 0;
        if (parts.atEnd()) {
            if (!AsciiNumber::parse(firstPart, &first))
                return fail(RuleFault::Kind::DestinationNumber, pieceStart, pieceLength);
            if (!DeviceId::isTarget(first))
                return fail(RuleFault::Kind::DestinationRange, pieceStart, pieceLength);
            last = first;
        } else {
            // Parts after the second are ignored: 3-5-7 is the range 3 to 5.
            const QStringView lastPart = parts.next();
            if (!AsciiNumber::parse(firstPart, &first) || !AsciiNumber::parse(lastPart, &last))
                return fail(RuleFault::Kind::RangeSyntax, pieceStart, pieceLength);
            if (!DeviceId::isTarget(first))
                return fail(RuleFault::Kind::RangeBound, at(firstPart), int(firstPart.size()));
            if (!DeviceId::isTarget(last))
                return fail(RuleFault::Kind::RangeBound, at(lastPart), int(lastPart.size()));
        }
        record.setDestination(i, {first, last});
    }
    *senderId = sender;
    *result = record;
    return true;
}

void SendRule::parts(QStringView line, const Match &m, RulePartSink *sink)
{
    const auto at = [&](QStringView part) { return int(part.data() - line.data()); };
    sink->part(RulePart::Id, 0, int(m.sender.size()));
    sink->part(RulePart::Arrow, int(m.sender.size()), 2);
    for (Pieces names(m.sensors, QLatin1Char(',')); !names.atEnd();) {
        const QStringView name = names.next();
        if (NameTables::sensorIndex(name) >= 0)
            sink->part(RulePart::Sensor, at(name), int(name.size()));
    }
    const qsizetype hash = TextLines::indexOf(m.destinations, QLatin1Char('#'));
    const QStringView ids = hash < 0 ? m.destinations : m.destinations.left(hash);
    for (qsizetype i = 0; i < ids.size();) {
        const int digits = AsciiNumber::leadingDigits(ids.mid(i));
        if (digits > 0) {
            sink->part(RulePart::Destination, at(ids) + int(i), digits);
            i += digits;
        } else {
            ++i;
        }
    }
    if (hash >= 0)
        sink->part(RulePart::Comment, at(m.destinations) + int(hash), int(m.destinations.size() - hash));
}
