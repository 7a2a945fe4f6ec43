// SPDX-License-Identifier: GPL-3.0-or-later
// The one place that decides which rules never meet: the routing warnings of the window, the
// language server and qcfc check --warnings, and the dashed edges of the device map.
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

// A rule that verifies can still never meet the rule on the other side:
// - a receive rule is unfed when no send rule of its sender sends it that sensor, to it or
//   to a range that takes it in;
// - sensors of a send rule are unheard by one of its destinations when that device has no
//   receive rule for them from the sender, or, for a range, when none of its members has.
// One send rule may have an unheard warning for each of its destinations.
class RoutingCheck
{
public:
    struct Warning
    {
        enum class Kind {
            Unfed,   // a receive rule: its sender does not send it that sensor
            Unheard, // a send rule: one destination takes none of these sensors from the sender
            // Not the routing's: what a line gives by itself (LineWarnings), carried with the
            // routing's to every view.
            RuleLike,     // an ignored line that looks like a rule without its arrow
            MixedActions, // an action of the other list in a document that names both
        };
        int line = 0; // counting from 1, as the verification pass counts
        Kind kind = Kind::Unfed;
        int sender = 0;  // the sending device
        int sensors = 0; // Unfed: the one sensor's bit; Unheard: the sensors not taken
        int device = 0;  // Unfed: the receiver; Unheard: the destination, a range's first ID as written
        int last = 0;    // Unheard: a range's last ID as written; else device again
        // MixedActions: the action's code, its list, and the code of the first action of the
        // document's other list.
        int action = 0;
        int otherAction = 0;
        bool spanish = false;

        bool isRange() const { return last != device; }
        bool isRouting() const { return kind == Kind::Unfed || kind == Kind::Unheard; }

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
                && device == other.device && last == other.last && action == other.action
                && otherAction == other.otherAction && spanish == other.spanish;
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

    // Of sensors (a mask), those the receiver has a receive rule for from the sender, among
    // the lines added.
    int takenBy(int receiver, int sender, int sensors) const;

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
    static Devices devicesOf(int first, int last);
    static Devices destinationsOf(const SendLine &send);
    static int key(int sender, int sensor) { return sender * 16 + sensor; }
    // The sensors of the line that the destination in slot never takes; 0 also for a slot
    // unused or written before on the same line.
    int unheardIn(const SendLine &send, int slot) const;
    bool unfed(const ReceiveLine &receive) const;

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
    // Both lists are in line order; on one line the receive rule's warning comes first, then
    // the send rule's, one per destination in the order written.
    size_t send = 0;
    size_t receive = 0;
    while (send < m_sends.size() || receive < m_receives.size()) {
        if (receive < m_receives.size() && (send == m_sends.size() || m_receives[receive].line <= m_sends[send].line)) {
            const ReceiveLine &rule = m_receives[receive++];
            if (unfed(rule))
                visit(Warning{rule.line, Warning::Kind::Unfed, rule.sender, 1 << rule.sensor, rule.receiver,
                              rule.receiver});
            continue;
        }
        const SendLine &rule = m_sends[send++];
        for (int slot = 0; slot < 3; ++slot) {
            const int unheard = unheardIn(rule, slot);
            if (unheard != 0) {
                visit(Warning{rule.line, Warning::Kind::Unheard, rule.sender, unheard, rule.ranges[2 * slot],
                              rule.ranges[2 * slot + 1]});
            }
        }
    }
}
