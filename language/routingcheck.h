// SPDX-License-Identifier: GPL-3.0-or-later
// Warnings about rules that verify but can never meet: a receive rule whose sender never
// sends it that sensor, and a send rule whose destinations never listen.
#pragma once

#include "ruleline.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <bitset>
#include <functional>
#include <deque>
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

    // Every warning of the lines added so far, ordered by line.
    QVector<Warning> warnings() const;
    void forEachWarning(const std::function<void(const Warning &)> &visit) const;

    // The warnings of a whole text.
    static QVector<Warning> check(QStringView text);

private:
    using Devices = std::bitset<256>;

    // Compact, so that a million lines fit in a few megabytes.
    struct SendLine
    {
        int line;
        quint16 sender;
        quint16 mask;
        quint8 ranges[6];
    };
    struct ReceiveLine
    {
        int line;
        quint16 receiver;
        quint16 sender;
        quint8 sensor;
    };

    static Devices destinationsOf(const SendLine &send);
    static int key(int sender, int sensor) { return sender * 16 + sensor; }
    bool warns(const SendLine &send) const;
    bool warns(const ReceiveLine &receive) const;
    static Warning warningFor(const SendLine &send);
    static Warning warningFor(const ReceiveLine &receive);

    // Deques: a million lines grow them without copying what is already there.
    std::deque<SendLine> m_sends;
    std::deque<ReceiveLine> m_receives;
    // Who is sent each (sender, sensor), and who listens for it, by key(sender, sensor):
    // senders are 0 to 999, so a plain array serves.
    std::vector<Devices> m_delivered = std::vector<Devices>(1000 * 16);
    std::vector<Devices> m_listening = std::vector<Devices>(1000 * 16);
};
