// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#include "routingcheck.h"

#include "bytewriter.h"
#include "linewalker.h"
#include "nametables.h"

#include <algorithm>
#include <new>

namespace {

int lowestBit(int mask)
{
    for (int bit = 0; bit < 16; ++bit) {
        if (mask & (1 << bit))
            return bit;
    }
    return 0;
}

} // namespace

QString RoutingCheck::Warning::message() const
{
    QByteArray out;
    appendMessage(out);
    return QString::fromUtf8(out);
}

void RoutingCheck::Warning::appendMessage(QByteArray &out) const
{
    char text[longestMessage];
    out.append(text, int(writeMessage(text) - text));
}

char *RoutingCheck::Warning::writeMessage(char *to) const
{
    ByteWriter out(to);
    const QByteArray &first = NameTables::sensorUtf8(lowestBit(sensors));
    if (kind == Kind::NeverSent) {
        out << "el dispositivo " << sender << " no env\xc3\xad" "a " << first << " al dispositivo " << device
            << ", as\xc3\xad que esta regla nunca se activa (falta una regla de env\xc3\xado como " << sender << "->"
            << first << ':' << device << ')';
        return out.end();
    }
    out << "ning\xc3\xba" "n destino tiene una regla de recepci\xc3\xb3n para ";
    bool listed = false;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (!(sensors & (1 << sensor)))
            continue;
        if (listed)
            out << ',';
        listed = true;
        out << NameTables::sensorUtf8(sensor);
    }
    out << " de " << sender << ", as\xc3\xad que lo enviado se pierde (falta una regla como " << device << "<-" << first
        << ':' << sender << "@Vol)";
    return out.end();
}

void RoutingCheck::Devices::setRange(int low, int high)
{
    for (int word = 0; word < 4; ++word) {
        const int first = std::max(low, word * 64);
        const int last = std::min(high, word * 64 + 63);
        if (first > last)
            continue;
        const int width = last - first + 1;
        const quint64 ones = width == 64 ? ~quint64(0) : (quint64(1) << width) - 1;
        words[word] |= ones << (first - word * 64);
    }
}

RoutingCheck::Devices &RoutingCheck::Devices::operator|=(const Devices &other)
{
    for (int word = 0; word < 4; ++word)
        words[word] |= other.words[word];
    return *this;
}

bool RoutingCheck::Devices::intersects(const Devices &other) const
{
    return ((words[0] & other.words[0]) | (words[1] & other.words[1]) | (words[2] & other.words[2])
            | (words[3] & other.words[3]))
        != 0;
}

int RoutingCheck::Devices::lowest() const
{
    for (int word = 0; word < 4; ++word) {
        if (words[word])
            return word * 64 + __builtin_ctzll(words[word]);
    }
    return 255;
}

// Destination slots hold pairs (first, last); 0 marks an unused pair. A range covers the
// IDs between its ends in either order.
RoutingCheck::Devices RoutingCheck::destinationsOf(const SendLine &send)
{
    Devices devices;
    for (int pair = 0; pair < 3; ++pair) {
        const int a = send.ranges[2 * pair];
        const int b = send.ranges[2 * pair + 1];
        if (a != 0)
            devices.setRange(std::min(a, b), std::max(a, b));
    }
    return devices;
}

RoutingCheck::DeviceTable RoutingCheck::deviceTable()
{
    constexpr size_t keys = 1000 * 16;
    auto *table = static_cast<Devices *>(std::calloc(keys, sizeof(Devices)));
    if (!table)
        throw std::bad_alloc();
    return DeviceTable(table);
}

void RoutingCheck::add(int line, const RuleLine &rule)
{
    if (rule.hasSend) {
        SendLine send = {line, quint16(rule.sender), quint16(rule.send[0] << 8 | rule.send[1]), {}};
        for (int i = 0; i < 6; ++i)
            send.ranges[i] = quint8(rule.send[2 + i]);
        const Devices destinations = destinationsOf(send);
        for (int bits = send.mask; bits != 0; bits &= bits - 1)
            m_delivered[size_t(key(send.sender, __builtin_ctz(bits)))] |= destinations;
        m_sends.push_back(send);
    }
    if (rule.hasReceive) {
        const ReceiveLine receive = {line, quint16(rule.receiver), quint16(rule.receive[1]), quint8(rule.receive[0])};
        m_listening[size_t(key(receive.sender, receive.sensor))].set(receive.receiver);
        m_receives.push_back(receive);
    }
}

bool RoutingCheck::warns(const ReceiveLine &receive) const
{
    return !m_delivered[size_t(key(receive.sender, receive.sensor))].test(receive.receiver);
}

bool RoutingCheck::warns(const SendLine &send, const Devices &destinations) const
{
    for (int bits = send.mask; bits != 0; bits &= bits - 1) {
        if (m_listening[size_t(key(send.sender, __builtin_ctz(bits)))].intersects(destinations))
            return false;
    }
    return true;
}

RoutingCheck::Warning RoutingCheck::warningFor(const ReceiveLine &receive)
{
    return {receive.line, Warning::Kind::NeverSent, receive.sender, 1 << receive.sensor, receive.receiver};
}

RoutingCheck::Warning RoutingCheck::warningFor(const SendLine &send, const Devices &destinations)
{
    return {send.line, Warning::Kind::NeverHeard, send.sender, send.mask, destinations.lowest()};
}

QVector<RoutingCheck::Warning> RoutingCheck::warnings() const
{
    QVector<Warning> found;
    forEachWarning([&found](const Warning &warning) { found.append(warning); });
    return found;
}

QVector<RoutingCheck::Warning> RoutingCheck::check(QStringView text)
{
    RoutingCheck check;
    LineWalker::forEach(text, [&check](const LineWalker::Line &line) {
        check.add(line.number, RuleLine::read(line.text, line.number));
        return true;
    });
    return check.warnings();
}
