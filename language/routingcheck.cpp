// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#include "language/routingcheck.h"

#include "base/bytewriter.h"
#include "language/linewalker.h"
#include "language/nametables.h"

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

// Destination slots hold pairs (first, last); 0 marks an unused pair. A range covers the
// IDs between its ends in either order.
RoutingCheck::Devices RoutingCheck::destinationsOf(const SendLine &send)
{
    Devices devices;
    for (int pair = 0; pair < 3; ++pair) {
        const int a = send.ranges[2 * pair];
        const int b = send.ranges[2 * pair + 1];
        if (a == 0)
            continue;
        const int low = std::min(a, b);
        const int high = std::max(a, b);
        // The bits low to high: all ones, shifted down to the range's width and up to its start.
        devices |= (~Devices() >> size_t(255 - (high - low))) << size_t(low);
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
        SendLine send = {line, quint16(rule.sender), quint16(rule.send.mask()), {}};
        for (int slot = 0; slot < SendRecord::destinationSlots; ++slot) {
            send.ranges[2 * slot] = quint8(rule.send.destination(slot).first);
            send.ranges[2 * slot + 1] = quint8(rule.send.destination(slot).last);
        }
        addSend(send);
    }
    if (rule.hasReceive)
        addReceive({line, quint16(rule.receiver), quint16(rule.receive.sender()), quint8(rule.receive.sensor())});
}

void RoutingCheck::add(int line, const LineFacts &facts)
{
    if (facts.send) {
        SendLine send = {line, facts.device, facts.mask, {}};
        for (int i = 0; i < 6; ++i)
            send.ranges[i] = facts.ranges[i];
        addSend(send);
    }
    if (facts.receive)
        addReceive({line, facts.device, facts.from, facts.sensor});
}

void RoutingCheck::addSend(const SendLine &send)
{
    const Devices destinations = destinationsOf(send);
    for (int bits = send.mask; bits != 0; bits &= bits - 1)
        m_delivered[size_t(key(send.sender, __builtin_ctz(bits)))] |= destinations;
    m_sends.push_back(send);
}

void RoutingCheck::addReceive(const ReceiveLine &receive)
{
    m_listening[size_t(key(receive.sender, receive.sensor))].set(receive.receiver);
    m_receives.push_back(receive);
}

void RoutingCheck::clear()
{
    // Only the entries the lines set, not the whole tables.
    for (size_t i = 0; i < m_sends.size(); ++i) {
        for (int bits = m_sends[i].mask; bits != 0; bits &= bits - 1)
            m_delivered[size_t(key(m_sends[i].sender, __builtin_ctz(bits)))].reset();
    }
    for (size_t i = 0; i < m_receives.size(); ++i)
        m_listening[size_t(key(m_receives[i].sender, m_receives[i].sensor))].reset();
    m_sends.clear();
    m_receives.clear();
}

bool RoutingCheck::warns(const ReceiveLine &receive) const
{
    return !m_delivered[size_t(key(receive.sender, receive.sensor))].test(receive.receiver);
}

bool RoutingCheck::warns(const SendLine &send, const Devices &destinations) const
{
    for (int bits = send.mask; bits != 0; bits &= bits - 1) {
        if ((m_listening[size_t(key(send.sender, __builtin_ctz(bits)))] & destinations).any())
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
    // libstdc++'s first set bit, or the set's size when none is.
    const int first = int(std::min<size_t>(destinations._Find_first(), 255));
    return {send.line, Warning::Kind::NeverHeard, send.sender, send.mask, first};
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
        check.add(line.number, RuleLine::read(line.text));
        return true;
    });
    return check.warnings();
}
