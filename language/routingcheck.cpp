// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#include "routingcheck.h"

#include "nametables.h"
#include "receiverule.h"
#include "sendrule.h"
#include "textlines.h"

#include <QStringList>

#include <algorithm>
#include <bitset>
#include <unordered_map>

namespace {

using Devices = std::bitset<256>;

struct SendLine
{
    int line;
    int sender;
    SendRecord record;
};

struct ReceiveLine
{
    int line;
    int receiver;
    ReceiveRecord record;
};

// Destination slots hold pairs (first, last); 0 marks an unused pair. A range covers the
// IDs between its ends in either order.
Devices destinationsOf(const SendRecord &record)
{
    Devices devices;
    for (int pair = 0; pair < 3; ++pair) {
        const int a = record[2 + 2 * pair];
        const int b = record[3 + 2 * pair];
        if (a == 0)
            continue;
        for (int id = std::min(a, b); id <= std::max(a, b); ++id)
            devices.set(size_t(id));
    }
    return devices;
}

int maskOf(const SendRecord &record)
{
    return record[0] << 8 | record[1];
}

int key(int sender, int sensor)
{
    return sender * 16 + sensor;
}

QString sensorList(int mask)
{
    QStringList names;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            names.append(NameTables::sensors().at(sensor));
    }
    return names.join(QLatin1Char(','));
}

int firstDevice(const Devices &devices)
{
    for (size_t id = 0; id < devices.size(); ++id) {
        if (devices.test(id))
            return int(id);
    }
    return 0;
}

} // namespace

QVector<RoutingCheck::Warning> RoutingCheck::check(QStringView text)
{
    std::vector<SendLine> sends;
    std::vector<ReceiveLine> receives;
    int lineNumber = 0;
    TextLines::forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        if (TextLines::isSingleWord(line) || TextLines::isComment(line))
            return true;
        SendTable send;
        ReceiveTable receive;
        const bool hasSend = line.contains(QLatin1String("->"));
        const bool hasReceive = line.contains(QLatin1String("<-"));
        if ((hasSend && !SendRule::parse(line, lineNumber, send).isEmpty())
            || (hasReceive && !ReceiveRule::parse(line, lineNumber, receive).isEmpty()))
            return true;
        for (const auto &entry : send)
            sends.push_back({lineNumber, entry.first, entry.second.front()});
        for (const auto &entry : receive)
            receives.push_back({lineNumber, entry.first, entry.second.front()});
        return true;
    });

    // Who is sent each (sender, sensor), and who listens for it.
    std::unordered_map<int, Devices> delivered;
    std::unordered_map<int, Devices> listening;
    for (const SendLine &s : sends) {
        const Devices destinations = destinationsOf(s.record);
        for (int sensor = 0; sensor < 16; ++sensor) {
            if (maskOf(s.record) & (1 << sensor))
                delivered[key(s.sender, sensor)] |= destinations;
        }
    }
    for (const ReceiveLine &r : receives)
        listening[key(r.record[1], r.record[0])].set(size_t(r.receiver));

    QVector<Warning> warnings;
    for (const ReceiveLine &r : receives) {
        const int sensor = r.record[0];
        const int sender = r.record[1];
        const auto it = delivered.find(key(sender, sensor));
        if (it != delivered.end() && it->second.test(size_t(r.receiver)))
            continue;
        const QString name = NameTables::sensors().at(sensor);
        warnings.append({r.line, QStringLiteral("el dispositivo %1 no envía %2 al dispositivo %3, así que esta "
                                                "regla nunca se activa (falta una regla de envío como %1->%2:%3)")
                                     .arg(sender).arg(name).arg(r.receiver)});
    }
    for (const SendLine &s : sends) {
        const Devices destinations = destinationsOf(s.record);
        bool heard = false;
        for (int sensor = 0; sensor < 16 && !heard; ++sensor) {
            if (!(maskOf(s.record) & (1 << sensor)))
                continue;
            const auto it = listening.find(key(s.sender, sensor));
            heard = it != listening.end() && (it->second & destinations).any();
        }
        if (heard)
            continue;
        const QString names = sensorList(maskOf(s.record));
        const QString first = names.section(QLatin1Char(','), 0, 0);
        warnings.append({s.line, QStringLiteral("ningún destino tiene una regla de recepción para %1 de %2, así que "
                                                "lo enviado se pierde (falta una regla como %3<-%4:%2@Vol)")
                                     .arg(names).arg(s.sender).arg(firstDevice(destinations)).arg(first)});
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning &a, const Warning &b) { return a.line < b.line; });
    return warnings;
}
