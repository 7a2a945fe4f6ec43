// SPDX-License-Identifier: GPL-3.0-or-later
// One virtual device's programming: what it holds and what went wrong on the way.
#include "rehearsal/virtualdevicestate.h"

#include <algorithm>

// Follows one device's messages through a small state machine and sums up how its programming
// went. Each message passes through take(), which measures its gap, lets its kind open, advance or
// end a programming, judges its pace and then files its problems. The handlers share the stage,
// the error flag and the counters; begin() resets those of the latest programming, so it has to
// run before anything of the new one is recorded. phase() and stateText() work their answer out
// from that state on each call and store nothing.
void VirtualDeviceState::take(ReceivedMessage &message)
{
    ++m_messages;
    // Measured before the kind is looked at, so an unknown message, though set apart, still counts
    // for the pace: a /send 100 ms after it is too fast.
    measureGap(message);
    switch (message.kind) {
    case ReceivedMessage::Kind::NotOsc:
    case ReceivedMessage::Kind::Unknown:
        message.apart = true;
        break;
    case ReceivedMessage::Kind::Initprog:
        begin(message);
        break;
    default:
        if (m_stage == Stage::None || m_stage == Stage::Ended) {
            message.apart = true;
            message.problems.append(QString::fromUtf8("%1 fuera de una programación (sin /initprog antes)")
                                        .arg(QString::fromLatin1(message.name)));
        } else {
            takeInProgramming(message);
        }
        break;
    }
    // Pace is judged after the handlers because begin() clears the fast-gap counters and the error
    // flag: an /initprog 100 ms after the previous message counts against the programming it
    // opens.
    if (message.apart) {
        ++m_apart;
    } else if (message.gap >= 0 && message.gap < pauseNanoseconds) {
        message.problems.append(QString::fromUtf8("demasiado rápido: %1 desde el mensaje anterior")
                                    .arg(ReceivedMessage::milliseconds(message.gap)));
        ++m_fastGaps;
        // -1 means none yet and would win every std::min, hence the test.
        m_fastestGap = m_fastestGap < 0 ? message.gap : std::min(m_fastestGap, message.gap);
        m_errors = true;
    }
    // Comes last, so that the problems of order and pace added above are filed too.
    keepProblems(message);
}

void VirtualDeviceState::stop()
{
    // A programming that has ended keeps its result. The flag set here lasts until begin() clears
    // it.
    if (m_stage != Stage::None && m_stage != Stage::Ended)
        m_stopped = true;
}

VirtualDeviceState::Phase VirtualDeviceState::phase() const
{
    if (m_programmings == 0)
        return Phase::Waiting;
    // The order of the tests decides: an ended programming is never incomplete, and one cut short
    // reads as incomplete even when it had errors.
    if (m_stage == Stage::Ended)
        return m_errors ? Phase::WithErrors : Phase::Programmed;
    if (m_stopped)
        return Phase::Incomplete;
    return m_errors ? Phase::WithErrors : Phase::Programming;
}

QString VirtualDeviceState::stateText() const
{
    switch (phase()) {
    case Phase::Waiting:
        return QStringLiteral("esperando");
    case Phase::Programming: {
        // Unreadable records count as taken: 2 sends, 1 receive and 1 unreadable out of 7 give
        // "programando 4/7".
        const int taken = records() + m_unreadable;
        return m_expectedRecords < 0 ? QStringLiteral("programando %1").arg(taken)
                                     : QStringLiteral("programando %1/%2").arg(taken).arg(m_expectedRecords);
    }
    case Phase::Programmed:
        return QStringLiteral("programado");
    case Phase::Incomplete:
        return QStringLiteral("incompleto");
    case Phase::WithErrors:
        return QStringLiteral("con errores");
    }
    return QString();
}

void VirtualDeviceState::measureGap(ReceivedMessage &message)
{
    // The pace is that of the device's messages: bytes that are no message take no time of it.
    if (m_anyMessage)
        message.gap = message.time - m_lastTime;
    // Such bytes get a gap of their own but do not move the mark: with messages at 0 and 300 ms
    // and stray bytes at 200 ms, the second message's gap is still 300 ms.
    if (message.kind == ReceivedMessage::Kind::NotOsc)
        return;
    if (message.gap >= 0)
        m_shortestGap = m_shortestGap < 0 ? message.gap : std::min(m_shortestGap, message.gap);
    m_anyMessage = true;
    m_lastTime = message.time;
}

void VirtualDeviceState::begin(ReceivedMessage &message)
{
    const bool interrupted = m_stage != Stage::None && m_stage != Stage::Ended;
    m_stage = Stage::Opened;
    m_stopped = false;
    // Problems already found in the /initprog count against the new programming. The one appended
    // below concerns the interrupted programming and leaves this flag alone.
    m_errors = !message.problems.isEmpty();
    ++m_programmings;
    m_sends.clear();
    m_receives.clear();
    m_unreadable = 0;
    m_fastGaps = 0;
    m_fastestGap = -1;
    m_orderProblem.clear();
    if (interrupted)
        message.problems.append(
            QString::fromUtf8("/initprog antes de /endprog: la programación anterior queda incompleta"));
}

void VirtualDeviceState::takeInProgramming(ReceivedMessage &message)
{
    // Sees only the problems the message brought with it; orderFault() raises the flag for those
    // found below.
    if (!message.problems.isEmpty())
        m_errors = true;
    switch (message.kind) {
    case ReceivedMessage::Kind::Send:
        // A fault leaves the stage where it was, so each further /send of this programming is a
        // fault as well.
        if (m_stage == Stage::Receiving || m_stage == Stage::Committed)
            orderFault(message, m_stage == Stage::Receiving ? QStringLiteral("/send después de /receive")
                                                            : QStringLiteral("/send después de /commit"));
        else
            m_stage = Stage::Sending;
        takeRecord(message);
        break;
    case ReceivedMessage::Kind::Receive:
        if (m_stage == Stage::Committed)
            orderFault(message, QStringLiteral("/receive después de /commit"));
        else
            m_stage = Stage::Receiving;
        takeRecord(message);
        break;
    case ReceivedMessage::Kind::Commit:
        if (m_stage == Stage::Committed)
            orderFault(message, QStringLiteral("/commit repetido"));
        m_stage = Stage::Committed;
        break;
    case ReceivedMessage::Kind::Endprog:
        // Without a /commit the programming still ends, and the error flag makes phase() give
        // WithErrors.
        if (m_stage != Stage::Committed)
            orderFault(message, QStringLiteral("/endprog sin /commit antes"));
        m_stage = Stage::Ended;
        m_everFinished = true;
        break;
    default:
        break;
    }
}

void VirtualDeviceState::takeRecord(ReceivedMessage &message)
{
    if (!message.wellFormed) {
        ++m_unreadable;
        return;
    }
    const QVector<int> &values = message.arguments;
    if (message.kind == ReceivedMessage::Kind::Send) {
        SendRecord::Values record{};
        // std::copy checks no bounds, so wellFormed has to mean that the arguments fit the
        // record's array.
        std::copy(values.cbegin(), values.cend(), record.begin());
        m_sends.push_back(SendRecord::fromValues(record));
    } else {
        ReceiveRecord::Values record{};
        std::copy(values.cbegin(), values.cend(), record.begin());
        m_receives.push_back(ReceiveRecord::fromValues(record));
    }
}

void VirtualDeviceState::orderFault(ReceivedMessage &message, const QString &problem)
{
    message.problems.append(problem);
    m_errors = true;
    if (m_orderProblem.isEmpty())
        m_orderProblem = problem;
}

void VirtualDeviceState::keepProblems(const ReceivedMessage &message)
{
    for (const QString &problem : message.problems) {
        // Counted before the limit is tested: after 201 problems the count is 201 and the list
        // holds 200.
        ++m_problemCount;
        if (m_problems.size() < keptProblems)
            m_problems.append(problem);
    }
}
