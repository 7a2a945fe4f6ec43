// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#include "routingcheck.h"

#include "linewalker.h"
#include "nametables.h"

#include <QStringList>

#include <algorithm>

namespace {

QString sensorList(int mask)
{
    QStringList names;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            names.append(NameTables::sensors().at(sensor));
    }
    return names.join(QLatin1Char(','));
}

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
    if (kind == Kind::NeverSent) {
        const QString name = NameTables::sensors().at(lowestBit(sensors));
        return QString::fromUtf8("el dispositivo %1 no envía %2 al dispositivo %3, así que esta regla nunca se "
                                 "activa (falta una regla de envío como %1->%2:%3)")
            .arg(sender)
            .arg(name)
            .arg(device);
    }
    const QString names = sensorList(sensors);
    return QString::fromUtf8("ningún destino tiene una regla de recepción para %1 de %2, así que lo enviado se "
                             "pierde (falta una regla como %3<-%4:%2@Vol)")
        .arg(names)
        .arg(sender)
        .arg(device)
        .arg(NameTables::sensors().at(lowestBit(sensors)));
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
        for (int id = std::min(a, b); id <= std::max(a, b); ++id)
            devices.set(size_t(id));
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
                m_delivered[key(send.sender, sensor)] |= destinations;
        }
        m_sends.push_back(send);
    }
    if (rule.hasReceive) {
        const ReceiveLine receive = {line, quint16(rule.receiver), quint16(rule.receive[1]), quint8(rule.receive[0])};
        m_listening[key(receive.sender, receive.sensor)].set(receive.receiver);
        m_receives.push_back(receive);
    }
}

bool RoutingCheck::warns(const ReceiveLine &receive) const
{
    const auto it = m_delivered.find(key(receive.sender, receive.sensor));
    return it == m_delivered.end() || !it->second.test(receive.receiver);
}

bool RoutingCheck::warns(const SendLine &send) const
{
    const Devices destinations = destinationsOf(send);
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (!(send.mask & (1 << sensor)))
            continue;
        const auto it = m_listening.find(key(send.sender, sensor));
        if (it != m_listening.end() && (it->second & destinations).any())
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
