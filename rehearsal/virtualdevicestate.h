// SPDX-License-Identifier: GPL-3.0-or-later
// One virtual device's programming: what it holds and what went wrong on the way.
#pragma once

#include "rehearsal/receivedmessage.h"
#include "language/receiverecord.h"
#include "language/sendrecord.h"

#include <QStringList>

#include <vector>

// Fed every message of its device in the order they came. A programming is /initprog, the
// /send records, the /receive records, /commit and /endprog, each at least a pause after the
// device's previous message. What it holds is the records of its latest programming (the one
// going on, or the last one ended): a device takes each record as it comes, so a record out
// of order is still held, and its programming is "con errores".
class VirtualDeviceState
{
public:
    enum class Phase { Waiting, Programming, Programmed, Incomplete, WithErrors };

    static constexpr qint64 pauseNanoseconds = 250000000;
    // Problems are kept up to this many; beyond it only counted, so that a flood of
    // datagrams cannot grow the listener without end.
    static constexpr int keptProblems = 200;

    // Adds to message the problems of its order and pace, and marks it apart when it belongs
    // to no programming; then takes it in.
    void take(ReceivedMessage &message);
    // The listener stops: a programming still going on is left incomplete.
    void stop();

    Phase phase() const;
    // "esperando", "programando 3/7" ("programando 3" without a total), "programado",
    // "incompleto", "con errores".
    QString stateText() const;
    // The programming's size, as "programando n/total" counts it; -1 when not known.
    void setExpectedRecords(int total) { m_expectedRecords = total; }

    int messages() const { return m_messages; }
    int apartMessages() const { return m_apart; }
    int programmings() const { return m_programmings; }
    // A programming came to its /endprog (this one or an earlier one).
    bool finished() const { return m_everFinished; }
    // The latest programming came to /endprog.
    bool latestEnded() const { return m_stage == Stage::Ended; }

    const std::vector<SendRecord> &sendRecords() const { return m_sends; }
    const std::vector<ReceiveRecord> &receiveRecords() const { return m_receives; }
    int records() const { return int(m_sends.size() + m_receives.size()); }
    // Records of the latest programming a device could not take as they came (a value out of
    // range, the wrong count of arguments): how many.
    int unreadableRecords() const { return m_unreadable; }

    // The shortest gap between two messages, in nanoseconds; -1 before the second message.
    qint64 shortestGap() const { return m_shortestGap; }
    // Gaps under the pause in the latest programming, and the shortest of them (-1: none).
    int fastGaps() const { return m_fastGaps; }
    qint64 fastestGap() const { return m_fastestGap; }
    // The first problem of order in the latest programming, empty when there was none.
    const QString &orderProblem() const { return m_orderProblem; }

    // Every problem of its messages, in order, as "/send: …" sentences (the first
    // keptProblems), and how many there were in all.
    const QStringList &problems() const { return m_problems; }
    int problemCount() const { return m_problemCount; }

private:
    enum class Stage { None, Opened, Sending, Receiving, Committed, Ended };

    void measureGap(ReceivedMessage &message);
    void begin(ReceivedMessage &message);
    void takeInProgramming(ReceivedMessage &message);
    void takeRecord(ReceivedMessage &message);
    void orderFault(ReceivedMessage &message, const QString &problem);
    void keepProblems(const ReceivedMessage &message);

    Stage m_stage = Stage::None;
    bool m_stopped = false;
    bool m_errors = false; // in the latest programming
    bool m_everFinished = false;
    int m_expectedRecords = -1;
    int m_messages = 0;
    int m_apart = 0;
    int m_programmings = 0;
    int m_unreadable = 0;
    std::vector<SendRecord> m_sends;
    std::vector<ReceiveRecord> m_receives;
    bool m_anyMessage = false;
    qint64 m_lastTime = 0;
    qint64 m_shortestGap = -1;
    int m_fastGaps = 0;
    qint64 m_fastestGap = -1;
    QString m_orderProblem;
    QStringList m_problems;
    int m_problemCount = 0;
};
