// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that decides which rules never meet: the routing warnings of the window, the
// language server and qcfc check --warnings, and the dashed edges of the device map.
#include "language/routingcheck.h"

#include "base/bytewriter.h"
#include "language/linewalker.h"
#include "language/linewarnings.h"
#include "language/nametables.h"

#include <algorithm>
#include <array>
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
    if (!isRouting())
        return LineWarnings::writeMessage(*this, to);
    ByteWriter out(to);
    const QByteArray &first = NameTables::sensorUtf8(lowestBit(sensors));
    if (kind == Kind::Unfed) {
        out << "el dispositivo " << sender
            << " no env\xc3\xad"
               "a "
            << first << " al dispositivo " << device
            << ", as\xc3\xad que esta regla nunca se activa (falta una regla de env\xc3\xado como " << sender << "->"
            << first << ':' << device << ')';
        return out.end();
    }
    if (isRange())
        out << "ning\xc3\xba"
               "n dispositivo de "
            << device << '-' << last << " tiene";
    else
        out << "el dispositivo " << device << " no tiene";
    out << " una regla de recepci\xc3\xb3n para ";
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

// The IDs between first and last, in either order.
RoutingCheck::Devices RoutingCheck::devicesOf(int first, int last)
{
    // below[n] holds the IDs under n: the shifts of a 256-bit set walk its words one by one,
    // a lookup and a mask do not, and a million rules ask for a range or two each.
    static const std::array<Devices, 257> below = [] {
        std::array<Devices, 257> table;
        for (size_t n = 1; n < table.size(); ++n)
            table[n] = Devices(table[n - 1]).set(n - 1);
        return table;
    }();
    return below[size_t(std::max(first, last)) + 1] & ~below[size_t(std::min(first, last))];
}

// Destination slots hold pairs (first, last); 0 marks an unused pair.
RoutingCheck::Devices RoutingCheck::destinationsOf(const SendLine &send)
{
    Devices devices;
    for (int pair = 0; pair < 3; ++pair) {
        if (send.ranges[2 * pair] != 0)
            devices |= devicesOf(send.ranges[2 * pair], send.ranges[2 * pair + 1]);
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

bool RoutingCheck::unfed(const ReceiveLine &receive) const
{
    return !m_delivered[size_t(key(receive.sender, receive.sensor))].test(receive.receiver);
}

int RoutingCheck::unheardIn(const SendLine &send, int slot) const
{
    const int first = send.ranges[2 * slot];
    const int last = send.ranges[2 * slot + 1];
    if (first == 0)
        return 0;
    for (int earlier = 0; earlier < slot; ++earlier) {
        if (send.ranges[2 * earlier] == first && send.ranges[2 * earlier + 1] == last)
            return 0;
    }
    int unheard = 0;
    if (first == last) {
        for (int bits = send.mask; bits != 0; bits &= bits - 1) {
            if (!m_listening[size_t(key(send.sender, __builtin_ctz(bits)))].test(size_t(first)))
                unheard |= bits & -bits;
        }
        return unheard;
    }
    const Devices members = devicesOf(first, last);
    for (int bits = send.mask; bits != 0; bits &= bits - 1) {
        if ((m_listening[size_t(key(send.sender, __builtin_ctz(bits)))] & members).none())
            unheard |= bits & -bits;
    }
    return unheard;
}

int RoutingCheck::takenBy(int receiver, int sender, int sensors) const
{
    if (sender < 0 || sender > 999 || receiver < 0 || receiver > 255)
        return 0;
    int taken = 0;
    for (int bits = sensors & 0xffff; bits != 0; bits &= bits - 1) {
        if (m_listening[size_t(key(sender, __builtin_ctz(bits)))].test(size_t(receiver)))
            taken |= bits & -bits;
    }
    return taken;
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
