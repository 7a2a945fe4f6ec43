// SPDX-License-Identifier: GPL-3.0-or-later
// The receive-rule parser: "7<-t1:5@Vol[10,100] # nota" becomes one receive record of device 7.
#include "language/receiverule.h"

#include "language/asciinumber.h"
#include "language/deviceid.h"
#include "language/nametables.h"
#include "language/textlines.h"

namespace {

// Where the sensor group ends: the last ":" followed by one to three digits and "@".
// Returns the index of that ":" or -1.
int lastSenderColon(QStringView rest)
{
    for (int i = int(rest.size()) - 1; i >= 0; --i) {
        if (rest[i] != QLatin1Char(':'))
            continue;
        const int digits = AsciiNumber::leadingDigits(rest.mid(i + 1));
        if (digits >= 1 && digits <= 3 && i + 1 + digits < rest.size() && rest[i + 1 + digits] == QLatin1Char('@'))
            return i;
    }
    return -1;
}

// Index of the first non-space character at or after from (size when none).
int skipSpaces(QStringView text, int from)
{
    while (from < text.size() && TextLines::isSpace(text[from]))
        ++from;
    return from;
}

// True when text[from..] is empty or is optional white space, "#" and anything.
bool restIsComments(QStringView text, int from)
{
    const int next = skipSpaces(text, from);
    return from == text.size() || (next < text.size() && text[next] == QLatin1Char('#'));
}

// Length of a mapping "[d+]" or "[d+,d+]" at text[from], or 0 when there is none.
// commaAt receives the index of the ",", or -1.
int mappingLength(QStringView text, int from, int *commaAt)
{
    int i = from + 1;
    const int firstDigits = AsciiNumber::leadingDigits(text.mid(i));
    if (firstDigits == 0)
        return 0;
    i += firstDigits;
    *commaAt = -1;
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        const int secondDigits = AsciiNumber::leadingDigits(text.mid(i + 1));
        if (secondDigits == 0)
            return 0;
        *commaAt = i;
        i += 1 + secondDigits;
    }
    if (i >= text.size() || text[i] != QLatin1Char(']'))
        return 0;
    return i + 1 - from;
}

// Splits the text after "@" into action, mapping and comments the way the lazy
// action group does: the action ends at the first place from which an optional
// mapping and optional comments reach the end of the line. Each "[" is examined
// once and each run of blanks at most once, so the whole split is linear.
void splitTail(QStringView tail, ReceiveRule::Match &m)
{
    const int size = int(tail.size());
    // The earliest place where comments alone end the line: the blanks before the first "#".
    int commentStart = size;
    const qsizetype hash = TextLines::indexOf(tail, QLatin1Char('#'));
    if (hash >= 0) {
        commentStart = int(hash);
        while (commentStart > 0 && TextLines::isSpace(tail[commentStart - 1]))
            --commentStart;
    }
    for (int i = int(TextLines::indexOf(tail, QLatin1Char('['))); i >= 0 && i < commentStart;
         i = int(TextLines::indexOf(tail, QLatin1Char('['), i + 1))) {
        int commaAt = -1;
        const int length = mappingLength(tail, i, &commaAt);
        if (length > 0 && restIsComments(tail, i + length)) {
            m.action = tail.left(i);
            m.hasMapping = true;
            m.mapping = tail.mid(i, length);
            m.hasFirstValue = commaAt >= 0;
            if (m.hasFirstValue)
                m.firstValue = tail.mid(i + 1, commaAt + 1 - (i + 1));
            const int lastStart = commaAt >= 0 ? commaAt + 1 : i + 1;
            m.lastValue = tail.mid(lastStart, i + length - 1 - lastStart);
            m.hasComment = i + length < size;
            if (m.hasComment)
                m.comment = tail.mid(i + length);
            return;
        }
    }
    m.action = tail.left(commentStart);
    m.hasComment = commentStart < size;
    if (m.hasComment)
        m.comment = tail.mid(commentStart);
}

} // namespace

ReceiveRule::Match ReceiveRule::match(QStringView line)
{
    Match m;
    const int digits = AsciiNumber::leadingDigits(line);
    if (digits < 1 || digits > 3 || line.size() < digits + 2 || line[digits] != QLatin1Char('<')
        || line[digits + 1] != QLatin1Char('-'))
        return m;
    const QStringView rest = line.mid(digits + 2);
    const int colon = lastSenderColon(rest);
    if (colon < 0)
        return m;
    const int senderDigits = AsciiNumber::leadingDigits(rest.mid(colon + 1));
    m.matched = true;
    m.receiver = line.left(digits);
    m.sensor = rest.left(colon);
    m.sender = rest.mid(colon + 1, senderDigits);
    splitTail(rest.mid(colon + 1 + senderDigits + 1), m);
    return m;
}

bool ReceiveRule::read(QStringView line, const Match &m, int *receiverId, ReceiveRecord *result, RuleFault *fault)
{
    const auto at = [&](QStringView part) { return int(part.data() - line.data()); };
    const auto fail = [&](RuleFault::Kind kind, QStringView part) {
        *fault = {kind, at(part), int(part.size())};
        return false;
    };

    if (!m.matched)
        return fail(RuleFault::Kind::ReceiveShape, line);
    int receiver = 0;
    AsciiNumber::parse(m.receiver, &receiver);
    if (!DeviceId::isTarget(receiver))
        return fail(RuleFault::Kind::ReceiverRange, m.receiver);
    // The arrow and the ":" that close in on the missing sensor.
    if (m.sensor.isEmpty())
        return fail(RuleFault::Kind::EmptySensor, line.mid(m.receiver.size(), 3));
    const int sensor = NameTables::sensorIndex(m.sensor);
    if (sensor < 0)
        return fail(RuleFault::Kind::SensorText, m.sensor);
    int sender = 0;
    AsciiNumber::parse(m.sender, &sender);
    // The "@" with nothing after it.
    if (m.action.isEmpty())
        return fail(RuleFault::Kind::EmptyAction, line.mid(at(m.action) - 1, 1));
    const int action = NameTables::actionCode(m.action);
    if (action < 0)
        return fail(RuleFault::Kind::ActionName, m.action);

    int map1 = ReceiveRecord::noValue;
    int map2 = ReceiveRecord::noValue;
    if (m.hasMapping) {
        if (m.hasFirstValue) {
            AsciiNumber::parse(m.firstValue.chopped(1), &map1);
            if (map1 > maxMappingValue)
                return fail(RuleFault::Kind::MappingRange, m.firstValue.chopped(1));
        }
        AsciiNumber::parse(m.lastValue, &map2);
        if (map2 > maxMappingValue)
            return fail(RuleFault::Kind::MappingRange, m.lastValue);
    }
    *receiverId = receiver;
    *result = {sensor, sender, action, map1, map2};
    return true;
}

void ReceiveRule::parts(QStringView line, const Match &m, RulePartSink *sink)
{
    const auto at = [&](QStringView part) { return int(part.data() - line.data()); };
    sink->part(RulePart::Id, 0, int(m.receiver.size()));
    sink->part(RulePart::Arrow, int(m.receiver.size()), 2);
    if (NameTables::sensorIndex(m.sensor) >= 0)
        sink->part(RulePart::Sensor, at(m.sensor), int(m.sensor.size()));
    sink->part(RulePart::Id, at(m.sender), int(m.sender.size()));
    if (NameTables::actionCode(m.action) >= 0)
        sink->part(RulePart::Action, at(m.action), int(m.action.size()));
    if (m.hasFirstValue)
        sink->part(RulePart::Mapping, at(m.firstValue), int(m.firstValue.size()) - 1);
    if (m.hasMapping)
        sink->part(RulePart::Mapping, at(m.lastValue), int(m.lastValue.size()));
    if (m.hasComment)
        sink->part(RulePart::Comment, at(m.comment), int(m.comment.size()));
}
