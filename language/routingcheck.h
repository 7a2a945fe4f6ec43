// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#pragma once

#include "language/blockfacts.h"
#include "base/chunkedlist.h"
#include "language/ruleline.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <bitset>
#include <cstdlib>
#include <memory>
#include <vector>

class RoutingCheck
{
public:
    struct Warning
    {
        enum class Kind {
            NeverSent,  // a receive rule: its sender does not send it that sensor
            NeverHeard, // a send rule: no destination listens for what it sends
        };
        int line = 0; // counting from 1, as the verification pass counts
        Kind kind = Kind::NeverSent;
        int sender = 0;  // the sending device
        int sensors = 0; // NeverSent: the one sensor's bit; NeverHeard: the rule's mask
        int device = 0;  // NeverSent: the receiver; NeverHeard: the first destination

        // Worded only when someone reads it.
        QString message() const;
        // The same words appended as UTF-8, for the many warnings of a long document.
        void appendMessage(QByteArray &out) const;
        // The same words written at to, which has room for longestMessage bytes; returns the
        // position after them.
        static constexpr int longestMessage = 320;
        char *writeMessage(char *to) const;

        bool operator==(const Warning &other) const
        {
            return line == other.line && kind == other.kind && sender == other.sender && sensors == other.sensors
                && device == other.device;
        }
    };

    // Takes one line as the verification pass reads it. Lines it would reject, and lines
    // without a rule, are left out: the warnings do not depend on whether the document as a
    // whole verifies. Lines come in ascending order.
    void add(int line, const RuleLine &rule);
    // The same for a line whose facts are kept.
    void add(int line, const LineFacts &facts);

    // Forgets every line added, keeping the room they took: a check made again after each
    // edit allocates nothing.
    void clear();

    // Every warning of the lines added so far, ordered by line.
    QVector<Warning> warnings() const;
    template <typename Visit>
    void forEachWarning(Visit visit) const;

    // The warnings of a whole text.
    static QVector<Warning> check(QStringView text);

private:
    // A set of device IDs 0 to 255.
    using Devices = std::bitset<256>;

    // Compact and packed, so that a million lines fit in a few megabytes.
    struct [[gnu::packed]] SendLine
    {
        int line;
        quint16 sender;
        quint16 mask;
        quint8 ranges[6];
    };
    struct [[gnu::packed]] ReceiveLine
    {
        int line;
        quint16 receiver;
        quint16 sender;
        quint8 sensor;
    };

    void addSend(const SendLine &send);
    void addReceive(const ReceiveLine &receive);
    static Devices destinationsOf(const SendLine &send);
    static int key(int sender, int sensor) { return sender * 16 + sensor; }
    bool warns(const SendLine &send, const Devices &destinations) const;
    bool warns(const ReceiveLine &receive) const;
    static Warning warningFor(const SendLine &send, const Devices &destinations);
    static Warning warningFor(const ReceiveLine &receive);

    ChunkedList<SendLine> m_sends;
    ChunkedList<ReceiveLine> m_receives;
    // Who is sent each (sender, sensor), and who listens for it, by key(sender, sensor):
    // senders are 0 to 999, so a plain array serves. It comes zeroed from the system, so only
    // the pages of the keys in use are ever touched.
    struct FreeDevices
    {
        void operator()(Devices *table) const { std::free(table); }
    };
    using DeviceTable = std::unique_ptr<Devices[], FreeDevices>;
    static DeviceTable deviceTable();
    DeviceTable m_delivered = deviceTable();
    DeviceTable m_listening = deviceTable();
};

template <typename Visit>
void RoutingCheck::forEachWarning(Visit visit) const
{
    // Both lists are in line order; on one line the receive rule's warning comes first.
    size_t send = 0;
    size_t receive = 0;
    while (send < m_sends.size() || receive < m_receives.size()) {
        if (receive < m_receives.size() && (send == m_sends.size() || m_receives[receive].line <= m_sends[send].line)) {
            if (warns(m_receives[receive]))
                visit(warningFor(m_receives[receive]));
            ++receive;
        } else {
            const Devices destinations = destinationsOf(m_sends[send]);
            if (warns(m_sends[send], destinations))
                visit(warningFor(m_sends[send], destinations));
            ++send;
        }
    }
}
