// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#include "routingcheck.h"

#include "linewalker.h"
#include "decimal.h"
#include "nametables.h"


#include <algorithm>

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
    const QByteArray &first = NameTables::sensorUtf8(lowestBit(sensors));
    if (kind == Kind::NeverSent) {
        out += "el dispositivo ";
        Decimal::append(out, sender);
        out += " no env\xc3\xad" "a ";
        out += first;
        out += " al dispositivo ";
        Decimal::append(out, device);
        out += ", as\xc3\xad que esta regla nunca se activa (falta una regla de env\xc3\xado como ";
        Decimal::append(out, sender);
        out += "->";
        out += first;
        out += ':';
        Decimal::append(out, device);
        out += ')';
        return;
    }
    out += "ning\xc3\xba" "n destino tiene una regla de recepci\xc3\xb3n para ";
    bool listed = false;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (!(sensors & (1 << sensor)))
            continue;
        if (listed)
            out += ',';
        listed = true;
        out += NameTables::sensorUtf8(sensor);
    }
    out += " de ";
    Decimal::append(out, sender);
    out += ", as\xc3\xad que lo enviado se pierde (falta una regla como ";
    Decimal::append(out, device);
    out += "<-";
    out += first;
    out += ':';
    Decimal::append(out, sender);
    out += "@Vol)";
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

void RoutingCheck::add(int line, const RuleLine &rule)
{
    if (rule.hasSend) {
        SendLine send = {line, quint16(rule.sender), quint16(rule.send[0] << 8 | rule.send[1]), {}};
        for (int i = 0; i < 6; ++i)
            send.ranges[i] = quint8(rule.send[2 + i]);
        const Devices destinations = destinationsOf(send);
        for (int sensor = 0; sensor < 16; ++sensor) {
            if (send.mask & (1 << sensor))
                m_delivered[size_t(key(send.sender, sensor))] |= destinations;
        }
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

bool RoutingCheck::warns(const SendLine &send) const
{
    const Devices destinations = destinationsOf(send);
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (!(send.mask & (1 << sensor)))
            continue;
        if ((m_listening[size_t(key(send.sender, sensor))] & destinations).any())
            return false;
    }
    return true;
}

RoutingCheck::Warning RoutingCheck::warningFor(const ReceiveLine &receive)
{
    return {receive.line, Warning::Kind::NeverSent, receive.sender, 1 << receive.sensor, receive.receiver};
}

RoutingCheck::Warning RoutingCheck::warningFor(const SendLine &send)
{
    const Devices destinations = destinationsOf(send);
    int first = 0;
    while (first < 255 && !destinations.test(size_t(first)))
        ++first;
    return {send.line, Warning::Kind::NeverHeard, send.sender, send.mask, first};
}

void RoutingCheck::forEachWarning(const std::function<void(const Warning &)> &visit) const
{
    // Both lists are in line order; on one line the receive rule's warning comes first.
    auto send = m_sends.begin();
    auto receive = m_receives.begin();
    while (send != m_sends.end() || receive != m_receives.end()) {
        if (receive != m_receives.end() && (send == m_sends.end() || receive->line <= send->line)) {
            if (warns(*receive))
                visit(warningFor(*receive));
            ++receive;
        } else {
            if (warns(*send))
                visit(warningFor(*send));
            ++send;
        }
    }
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
