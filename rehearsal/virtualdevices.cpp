// SPDX-License-Identifier: GPL-3.0-or-later
// Devices of an installation stood in for on this computer.
#include "rehearsal/virtualdevices.h"

#include "rehearsal/datagramdecoder.h"
#include "base/clock.h"
#include "base/timesource.h"
#include "files/systemerror.h"
#include "language/verificationresult.h"
#include "upload/deviceaddress.h"
#include "upload/networkselection.h"

#include <QSocketNotifier>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// More than the largest UDP datagram: whatever comes is read whole.
constexpr size_t bufferSize = 65536;

// The seconds are widened to 64 bits before the multiplication, which would overflow a 32-bit
// time_t after two seconds.
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// How long ago the kernel stamped the datagram's arrival; 0 when it did not.
qint64 ageOf(msghdr &header)
{
    for (cmsghdr *control = CMSG_FIRSTHDR(&header); control; control = CMSG_NXTHDR(&header, control)) {
        if (control->cmsg_level != SOL_SOCKET || control->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec stamp{};
        // Copied out rather than read through a cast pointer, since CMSG_DATA() does not promise
        // alignment for a timespec.
        std::memcpy(&stamp, CMSG_DATA(control), sizeof stamp);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // The stamp is on the realtime clock, which can be set back between arrival and reading;
        // the age is then held at 0 instead of putting the arrival in the future.
        return qMax<qint64>(0, nanoseconds(now) - nanoseconds(stamp));
    }
    return 0;
}

} // namespace

// Kernel stamps are used only with the steady source, since the age they give is real elapsed time
// and would not fit a source that runs otherwise.
VirtualDevices::VirtualDevices(const TimeSource &time, QObject *parent)
    : QObject(parent), m_kernelStamps(&time == &TimeSource::steady()), m_clock(time.makeClock(this))
{}

VirtualDevices::~VirtualDevices()
{
    stop();
}

QString VirtualDevices::prefixProblem(const QString &prefix)
{
    const QString problem = NetworkSelection::prefixProblem(prefix);
    if (!problem.isEmpty())
        return problem;
    // Only loopback prefixes pass, so start() never binds a socket to an address of the network.
    if (!prefix.startsWith(QLatin1String("127.")))
        return QString::fromUtf8("los dispositivos virtuales solo escuchan en este equipo (127.0.0.0/8), no en %1")
            .arg(prefix);
    return QString();
}

// All or nothing: if one device cannot be opened, the sockets already opened are closed and no
// states remain. Invalid and repeated devices are skipped without an error. States of an earlier
// run are dropped here, not in stop(). error is written on failure and must not be null.
bool VirtualDevices::start(const std::vector<int> &devices, const QString &prefix, QString *error)
{
    stop();
    m_states.clear();
    const QString problem = prefixProblem(prefix);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    m_prefix = prefix;
    for (int device : devices) {
        if (!DeviceAddress::isValid(device) || m_states.count(device) > 0)
            continue;
        if (!open(device, error)) {
            stop();
            m_states.clear();
            return false;
        }
        // Creates the device's empty state, which is also what makes a repeat of the same device
        // later in the list be skipped.
        m_states[device];
    }
    if (m_buffer.empty())
        m_buffer.resize(bufferSize);
    m_running = true;
    m_finished = false;
    return true;
}

bool VirtualDevices::open(int device, QString *error)
{
    const QString address = DeviceAddress::of(m_prefix, device);
    const auto fail = [&](int code) {
        *error = QString::fromUtf8("no se puede escuchar en %1:%2: %3")
                     .arg(address)
                     .arg(port)
                     .arg(SystemError::describe(code));
        return false;
    };
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return fail(errno);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    const int on = 1;
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr) != 1
        || (m_kernelStamps && ::setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0)
        || ::bind(socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        // Saved first, because close() may overwrite errno.
        const int code = errno;
        ::close(socket);
        return fail(code);
    }
    Listener listener;
    listener.device = device;
    listener.socket = socket;
    listener.notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    const size_t index = m_listeners.size();
    // The reader captures an index, not a pointer or reference, because push_back() may move the
    // listeners. Indexes stay valid since listeners are only appended, cut off at the end, or all
    // removed together.
    connect(listener.notifier, &QSocketNotifier::activated, this, [this, index] { readFrom(index); });
    m_listeners.push_back(listener);
    return true;
}

// Adds devices without disturbing those already listening. States and signals come only after
// every socket is open, so a failure leaves the earlier devices as they were; until then, added is
// what catches repeats.
bool VirtualDevices::add(const std::vector<int> &devices, QString *error)
{
    const size_t before = m_listeners.size();
    std::vector<int> added;
    for (int device : devices) {
        if (!DeviceAddress::isValid(device) || m_states.count(device) > 0
            || std::find(added.begin(), added.end(), device) != added.end())
            continue;
        if (!open(device, error)) {
            // Only the sockets opened here: the trailing ones, whose readers' places stay.
            for (size_t index = before; index < m_listeners.size(); ++index)
                closeListener(m_listeners[index]);
            m_listeners.resize(before);
            return false;
        }
        added.push_back(device);
    }
    for (int device : added) {
        m_states[device];
        emit deviceChanged(device);
    }
    // A new device has not finished, so allFinished() may be emitted again once it has.
    if (!added.empty())
        m_finished = false;
    return true;
}

void VirtualDevices::closeListener(const Listener &listener)
{
    // Disabled before the socket is closed: the system may hand the same descriptor number to
    // another file while the notifier awaits deletion.
    listener.notifier->setEnabled(false);
    // Later: this may be called from a slot of one of these notifiers' own reading.
    listener.notifier->deleteLater();
    ::close(listener.socket);
}

void VirtualDevices::stop()
{
    // Tells a readFrom() or take() further up the call stack, whose signal led here, that its
    // listeners are gone. The states are kept, so what the devices received can still be read
    // after stopping.
    ++m_generation;
    for (const Listener &listener : m_listeners)
        closeListener(listener);
    m_listeners.clear();
    if (!m_running)
        return;
    m_running = false;
    for (auto &[device, state] : m_states) {
        const VirtualDeviceState::Phase before = state.phase();
        state.stop();
        if (state.phase() != before)
            emit deviceChanged(device);
    }
}

// The pointer leads into m_states and holds until start() clears them; null for a device that is
// not there.
const VirtualDeviceState *VirtualDevices::state(int device) const
{
    const auto found = m_states.find(device);
    return found == m_states.end() ? nullptr : &found->second;
}

void VirtualDevices::setExpected(const VerificationResult &expected)
{
    for (auto &[device, state] : m_states) {
        const auto sends = expected.send.find(device);
        const auto receives = expected.receive.find(device);
        const bool programmed = sends != expected.send.end() || receives != expected.receive.end();
        // With 3 /send and 2 /receive records the state expects 5; -1 marks a device the text has
        // no entry for, as distinct from 0 for empty lists. Only devices present now are told, so
        // one added later needs another call.
        state.setExpectedRecords(programmed ? int((sends == expected.send.end() ? 0 : sends->second.size())
                                                  + (receives == expected.receive.end() ? 0 : receives->second.size()))
                                            : -1);
    }
}

bool VirtualDevices::everyDeviceFinished() const
{
    // With no devices the loop below would find nothing unfinished and report success.
    if (m_states.empty())
        return false;
    for (const auto &entry : m_states) {
        if (!entry.second.latestEnded())
            return false;
    }
    return true;
}

void VirtualDevices::readFrom(size_t index)
{
    const unsigned generation = m_generation;
    // Reads until the socket is empty. Each datagram's signals may run slots that stop, restart or
    // add devices, hence the check of generation and index on every round.
    while (generation == m_generation && index < m_listeners.size()) {
        // A copy, because a slot that adds a device during take() may reallocate m_listeners.
        const Listener listener = m_listeners[index];
        iovec data{m_buffer.data(), m_buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        // Set up anew for each datagram, since recvmsg() overwrites the header's lengths and
        // flags.
        msghdr header{};
        header.msg_iov = &data;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(listener.socket, &header, MSG_DONTWAIT);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return; // empty (EAGAIN), or nothing more to read now
        }
        // Subtracting the age moves the arrival onto the listener's own clock. A datagram read 30
        // ms late gets the time it arrived, so a slow event loop does not distort the gaps between
        // messages.
        const qint64 time = m_clock->now() - (m_kernelStamps ? ageOf(header) : 0);
        if (!take(listener.device, m_buffer.data(), int(size), time))
            return;
    }
}

bool VirtualDevices::take(int device, const char *bytes, int size, qint64 time)
{
    const unsigned generation = m_generation;
    // fromRawData() wraps the read buffer without copying it, so this array is good only until the
    // next datagram is read.
    ReceivedMessage message = DatagramDecoder::decode(QByteArray::fromRawData(bytes, size));
    message.device = device;
    message.time = time;
    m_states[device].take(message);
    emit messageReceived(message);
    // A slot may have called stop() or start(); the generation then differs, and nothing more is
    // emitted for this message.
    if (generation != m_generation)
        return false;
    emit deviceChanged(device);
    if (generation != m_generation)
        return false;
    const bool finished = everyDeviceFinished();
    // Emitted on the change from unfinished to finished, not for each message after it. If a
    // device begins another programming and ends it, the signal comes again.
    const bool newlyFinished = finished && !m_finished;
    m_finished = finished;
    if (newlyFinished)
        emit allFinished();
    return generation == m_generation;
}
