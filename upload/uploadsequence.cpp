// SPDX-License-Identifier: GPL-3.0-or-later
// Programs the devices of a verified rule text over the network, paced and transcribed.
#include "upload/uploadsequence.h"

#include "upload/deviceaddress.h"
#include "upload/ipv4address.h"
#include "upload/pendingtext.h"
#include "upload/transcripttext.h"
#include "language/rendering.h"

#include <algorithm>

namespace {

template <typename Table>
int recordsOf(const Table &table, int id)
{
    const auto it = table.find(id);
    return it == table.end() ? 0 : int(it->second.size());
}

bool wanted(const std::optional<std::vector<int>> &devices, int id)
{
    return !devices || std::find(devices->begin(), devices->end(), id) != devices->end();
}

QString cancelledReason()
{
    return QStringLiteral("subida cancelada");
}

QString interruptedReason()
{
    return QStringLiteral("subida interrumpida");
}

} // namespace

struct UploadSequence::Device
{
    enum class State { Waiting, Sending, Finishing, Done };

    DeviceReport report;
    int messages = 0; // how many it receives: /initprog, its records, /commit and /endprog
    int next = 0;     // the one to send next, counting from 0 for /initprog
    // Its records in the verification result, found when it starts; none when it has none.
    const std::vector<SendRecord> *sends = nullptr;
    const std::vector<ReceiveRecord> *receives = nullptr;
    State state = State::Waiting;
    bool scheduled = false; // due holds the moment of its next action
    qint64 due = 0;
    PendingText text; // written but not yet released to the transcript
    std::unique_ptr<DatagramSender> sender;

    // A failed, invalid or unreached device counts as done for the progress bar.
    int progress() const
    {
        const bool skipped = state == State::Done && report.state != DeviceState::Programmed;
        return skipped ? messages : report.messagesSent;
    }

    DeviceUploadState uploadState() const
    {
        DeviceUploadState told;
        told.address = report.address;
        told.sent = report.messagesSent;
        told.total = messages;
        told.reason = report.reason;
        told.incomplete = report.incomplete;
        told.committed = report.committed;
        switch (state) {
        case State::Waiting:
            told.kind = DeviceState::Waiting;
            break;
        case State::Sending:
        case State::Finishing:
            told.kind = DeviceState::Programming;
            break;
        case State::Done:
            told.kind = report.state;
            break;
        }
        return told;
    }
};

UploadSequence::UploadSequence(SenderFactory senders, Clock &clock, QObject *parent)
    : QObject(parent), m_senders(std::move(senders)), m_clock(clock)
{
    qRegisterMetaType<DeviceUploadState>();
    connect(&m_clock, &Clock::woke, this, &UploadSequence::advance);
}

UploadSequence::~UploadSequence()
{
    if (m_running)
        m_clock.stop();
}

int UploadSequence::messageCount(const VerificationResult &verified, const std::optional<std::vector<int>> &devices)
{
    int count = 0;
    for (int id : verified.keylist) {
        if (wanted(devices, id))
            count += 3 + recordsOf(verified.send, id) + recordsOf(verified.receive, id);
    }
    return count;
}

std::vector<DeviceReport> UploadSequence::reports() const
{
    std::vector<DeviceReport> reports;
    for (const Device &device : m_devices)
        reports.push_back(device.report);
    return reports;
}

void UploadSequence::start(const VerificationResult &verified, const QString &network, const Options &options)
{
    start(std::make_shared<const VerificationResult>(verified), network, options);
}

void UploadSequence::start(std::shared_ptr<const VerificationResult> shared, const QString &network,
                           const Options &options)
{
    Q_ASSERT(!m_running);
    const VerificationResult &verified = *shared;
    m_options = options;
    m_devices.clear();
    m_released = 0;
    m_anySent = false;
    m_cancelled = false;
    if (network.isEmpty()) {
        m_outcome = Outcome::NoNetwork;
        emit transcript(TranscriptText::noNetwork());
        emit finished(m_outcome);
        return;
    }

    m_verified = std::move(shared);
    for (int id : verified.keylist) {
        if (!wanted(options.devices, id))
            continue;
        Device device;
        device.report.id = id;
        device.report.address = DeviceAddress::of(network, id);
        device.messages = messageCount(verified, std::vector<int>{id});
        m_devices.push_back(std::move(device));
    }
    m_total = messageCount(verified, options.devices);
    m_running = true;

    QString opening = TranscriptText::uploading();
    for (const QString &notice : options.notices)
        opening += TranscriptText::notice(notice);
    emit transcript(opening);
    emit progress(0, m_total);
    for (const Device &device : m_devices)
        announce(device);

    const qint64 now = m_clock.now();
    if (options.mode == Mode::SideBySide) {
        std::vector<size_t> order(m_devices.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return m_devices[a].messages > m_devices[b].messages; });
        const std::vector<qint64> offsets = startOffsets(order);
        for (size_t rank = 0; rank < order.size(); ++rank) {
            Device &device = m_devices[order[rank]];
            device.scheduled = true;
            device.due = now + offsets[rank];
        }
    } else if (!m_devices.empty()) {
        m_devices.front().scheduled = true;
        m_devices.front().due = now;
    }
    advance();
}

// Side by side, the starts are spread evenly over the first pause, longest program first, so
// that the host never sends a burst; a device with a shorter program starting later still ends
// no later than the longest. Only the devices that share the longest program can lengthen the
// upload, so when there are many of them they start closer together: 2 % of the longest
// program apart in all, at most. Returns each device's start after the first, by rank.
std::vector<qint64> UploadSequence::startOffsets(const std::vector<size_t> &longestFirst) const
{
    std::vector<qint64> offsets(longestFirst.size(), 0);
    if (longestFirst.empty())
        return offsets;
    const int longest = m_devices[longestFirst.front()].messages;
    size_t sharing = 0;
    for (size_t index : longestFirst)
        sharing += m_devices[index].messages == longest;
    const qint64 even = pauseNanoseconds / qint64(longestFirst.size());
    const qint64 close = sharing > 1 ? qMin(even, qint64(longest) * pauseNanoseconds / 50 / qint64(sharing - 1)) : even;
    for (size_t rank = 1; rank < offsets.size(); ++rank)
        offsets[rank] = offsets[rank - 1] + (rank < sharing ? close : even);
    return offsets;
}

void UploadSequence::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    leaveUnstarted(cancelledReason());
    advance();
}

void UploadSequence::abort()
{
    if (!m_running)
        return;
    m_cancelled = true;
    leaveUnstarted(interruptedReason());
    for (Device &device : m_devices) {
        if (device.state == Device::State::Finishing) {
            finishDevice(device, DeviceState::Programmed);
        } else if (device.state == Device::State::Sending && device.report.messagesSent == 0) {
            finishDevice(device, DeviceState::NotReached, interruptedReason());
        } else if (device.state == Device::State::Sending) {
            device.report.incomplete = true;
            write(device, TranscriptText::leftIncomplete(device.report.id, TranscriptText::halfway(device.report)));
            finishDevice(device, DeviceState::Failed, interruptedReason());
        }
    }
    advance();
}

void UploadSequence::advance()
{
    if (!m_running || m_advancing)
        return;
    m_advancing = true;
    while (Device *device = nextDue(m_clock.now()))
        act(*device, m_clock.now());
    release();
    m_advancing = false;

    qint64 earliest = 0;
    bool pending = false;
    for (const Device &device : m_devices) {
        if (device.state == Device::State::Done || !device.scheduled)
            continue;
        if (!pending || device.due < earliest)
            earliest = device.due;
        pending = true;
    }
    if (pending)
        m_clock.wakeAt(earliest);
    else
        finish();
}

UploadSequence::Device *UploadSequence::nextDue(qint64 now)
{
    Device *next = nullptr;
    for (Device &device : m_devices) {
        if (device.state == Device::State::Done || !device.scheduled || device.due > now)
            continue;
        if (!next || device.due < next->due)
            next = &device;
    }
    return next;
}

void UploadSequence::act(Device &device, qint64 now)
{
    switch (device.state) {
    case Device::State::Waiting:
        begin(device, now);
        break;
    case Device::State::Sending:
        sendNext(device, now);
        break;
    case Device::State::Finishing:
        finishDevice(device, DeviceState::Programmed);
        break;
    case Device::State::Done:
        break;
    }
}

void UploadSequence::begin(Device &device, qint64 now)
{
    const QString &address = device.report.address;
    write(device, TranscriptText::deviceHeader(device.report.id, address));
    if (!DeviceAddress::isValid(device.report.id) || !Ipv4Address::parse(address)) {
        write(device, TranscriptText::invalidAddress(address));
        finishDevice(device, DeviceState::InvalidAddress);
        return;
    }
    const auto sends = m_verified->send.find(device.report.id);
    device.sends = sends == m_verified->send.end() ? nullptr : &sends->second;
    const auto receives = m_verified->receive.find(device.report.id);
    device.receives = receives == m_verified->receive.end() ? nullptr : &receives->second;
    QString error;
    device.sender = m_senders();
    if (!device.sender->open(address, devicePort, &error)) {
        write(device, TranscriptText::sendFailed(address, error));
        finishDevice(device, DeviceState::Failed, error);
        return;
    }
    device.state = Device::State::Sending;
    announce(device);
    // One after another, a pause separates every message of the upload, across devices too.
    const bool serial = m_options.mode == Mode::OneAfterAnother;
    device.due = serial && m_anySent ? qMax(now, m_lastSend + pauseNanoseconds) : now;
}

// Writes the transcript lines of the device's next message and makes it: /initprog, its /send
// records (the whole send table shown before the first), its /receive records (likewise the
// receive table), /commit and /endprog.
OscMessage UploadSequence::nextMessage(Device &device)
{
    if (device.next == 0)
        return OscMessage::initprog();
    size_t record = size_t(device.next - 1);
    const size_t sends = device.sends ? device.sends->size() : 0;
    if (record < sends) {
        if (record == 0)
            device.text.addWholeSendTable();
        const SendRecord &send = (*device.sends)[record];
        write(device, TranscriptText::sendRecord(send));
        return OscMessage("/send", QVector<int>(send.values().begin(), send.values().end()));
    }
    record -= sends;
    const size_t receives = device.receives ? device.receives->size() : 0;
    if (record < receives) {
        if (record == 0)
            device.text.addWholeReceiveTable();
        const ReceiveRecord &receive = (*device.receives)[record];
        write(device, TranscriptText::receiveRecord(receive));
        return OscMessage("/receive", QVector<int>(receive.values().begin(), receive.values().end()));
    }
    return record == receives ? OscMessage::commit() : OscMessage::endprog();
}

void UploadSequence::sendNext(Device &device, qint64)
{
    const OscMessage message = nextMessage(device);
    QString error;
    if (!device.sender->send(message, &error)) {
        write(device, TranscriptText::sendFailed(device.report.address, error));
        device.report.incomplete = device.report.messagesSent > 0;
        if (device.report.incomplete)
            write(device, TranscriptText::leftIncomplete(device.report.id, TranscriptText::halfway(device.report)));
        finishDevice(device, DeviceState::Failed, error);
        return;
    }
    // Pacing counts from the send itself, read after it returned.
    m_lastSend = m_clock.now();
    m_anySent = true;
    ++device.report.messagesSent;
    // Told from the message that went out, not from where the sequence stands.
    if (message.name() == OscMessage::commit().name())
        device.report.committed = true;
    ++device.next;
    device.due = m_lastSend + pauseNanoseconds;
    if (device.next == device.messages)
        device.state = Device::State::Finishing;
    announce(device);
    reportProgress();
}

void UploadSequence::finishDevice(Device &device, DeviceState state, const QString &reason)
{
    device.report.state = state;
    device.report.reason = reason;
    device.state = Device::State::Done;
    if (device.sender) {
        device.sender->close();
        device.sender.reset();
    }
    announce(device);
    if (m_options.mode == Mode::OneAfterAnother && !m_cancelled) {
        for (Device &next : m_devices) {
            if (next.state == Device::State::Waiting && !next.scheduled) {
                next.scheduled = true;
                next.due = m_clock.now();
                break;
            }
        }
    }
    reportProgress();
}

void UploadSequence::leaveUnstarted(const QString &reason)
{
    for (Device &device : m_devices) {
        if (device.state != Device::State::Waiting)
            continue;
        device.report.state = DeviceState::NotReached;
        device.report.reason = reason;
        device.state = Device::State::Done;
        announce(device);
    }
    reportProgress();
}

void UploadSequence::write(Device &device, const QString &text)
{
    device.text.add(text);
}

// Lets out the text of the lowest device not yet done, and of every done device before it:
// in one transcript() when it is short, in pieces of about Rendering::pieceBytes characters
// when a whole table makes it long. It runs inside advance(), so that a listener that cancels
// from a piece cannot start another release or end the upload before the rest is out.
void UploadSequence::release()
{
    QString out;
    const auto add = [this, &out](const QString &piece) {
        out += piece;
        if (out.size() >= Rendering::pieceBytes) {
            emit transcript(out);
            out.clear();
        }
    };
    while (m_released < m_devices.size()) {
        Device &device = m_devices[m_released];
        // A listener may write more to the device while its pieces go out.
        while (!device.text.isEmpty())
            device.text.letOut(*m_verified, add);
        if (device.state != Device::State::Done)
            break;
        ++m_released;
    }
    if (!out.isEmpty())
        emit transcript(out);
}

void UploadSequence::finish()
{
    m_clock.stop();
    m_running = false;
    bool failed = false;
    bool unreached = false;
    QString summary;
    for (const Device &device : m_devices) {
        const DeviceReport &r = device.report;
        switch (r.state) {
        case DeviceState::Failed:
            failed = true;
            summary += TranscriptText::summaryFailed(r.id, r.address, r.reason, TranscriptText::halfway(r));
            break;
        case DeviceState::InvalidAddress:
            failed = true;
            summary += TranscriptText::summaryInvalid(r.id, r.address);
            break;
        case DeviceState::NotReached:
            unreached = true;
            summary += TranscriptText::summaryNotReached(r.id, r.address, r.reason);
            break;
        default:
            break;
        }
    }
    // A cancel that came during the last device still is one: the upload was not let finish.
    m_outcome = unreached || m_cancelled ? Outcome::Cancelled : failed ? Outcome::DeviceErrors : Outcome::Uploaded;
    QString tail = summary.isEmpty() ? QString() : TranscriptText::summaryHeading() + summary;
    switch (m_outcome) {
    case Outcome::Cancelled:
        tail += summary.isEmpty() ? TranscriptText::uploadCancelledAllProgrammed() : TranscriptText::uploadCancelled();
        break;
    case Outcome::DeviceErrors:
        tail += TranscriptText::uploadedWithErrors();
        break;
    default:
        tail += TranscriptText::uploaded();
        break;
    }
    emit transcript(tail);
    emit finished(m_outcome);
}

void UploadSequence::reportProgress()
{
    int done = 0;
    for (const Device &device : m_devices)
        done += device.progress();
    emit progress(done, m_total);
}

void UploadSequence::announce(const Device &device)
{
    emit deviceChanged(device.report.id, device.uploadState());
}
