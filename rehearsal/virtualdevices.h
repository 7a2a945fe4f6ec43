// SPDX-License-Identifier: GPL-3.0-or-later
// Devices of an installation stood in for on this computer: one socket per device on a
// loopback address, each datagram checked as the device would take it.
#pragma once

#include "rehearsal/virtualdevicestate.h"

#include <QObject>
#include <QString>

#include <map>
#include <vector>

class Clock;
class QSocketNotifier;
class TimeSource;
struct VerificationResult;

// How it runs: on the thread that calls start(), moved on by its event loop: one plain
// datagram socket per device under a QSocketNotifier, read until empty each time it is
// ready. Nothing blocks and nothing processes events. Plain sockets rather than the
// toolkit's: the window loads no network library for them, a bind that fails says the
// system's own reason, and the kernel's stamp of each datagram's arrival is at hand, so
// that a busy loop never makes two messages look closer together than they came.
//
// It listens on 127.0.0.0/8 only: virtual devices never answer for a real network.
class VirtualDevices : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 port = 12000;

    // time: where the datagrams' times come from. With TimeSource::steady() a datagram's time
    // is taken back to the kernel's stamp of its arrival; with any other (a test's), it is
    // the clock's reading when read.
    explicit VirtualDevices(const TimeSource &time, QObject *parent = nullptr);
    ~VirtualDevices() override;

    // Binds PREFIX.N:12000 for every device N that names a host (DeviceAddress::isValid;
    // others are left out and have no state), each starting "esperando". All or nothing:
    // false with the reason ("no se puede escuchar en 127.0.0.5:12000: la dirección ya está
    // en uso", a prefix outside 127.0.0.0/8) and no socket left open. A start while
    // running stops first.
    bool start(const std::vector<int> &devices, const QString &prefix, QString *error);
    // While running: binds the devices not listened as yet, beside the others, which keep
    // what they received. All of them or none, as start() (the others go on listening).
    bool add(const std::vector<int> &devices, QString *error);
    // Closes every socket (the ports can be bound again at once); a programming going on is
    // left incomplete. The states stay until the next start.
    void stop();

    bool isRunning() const { return m_running; }
    QString prefix() const { return m_prefix; }
    // Ascending ID: the devices listened as.
    const std::map<int, VirtualDeviceState> &states() const { return m_states; }
    const VirtualDeviceState *state(int device) const;
    // The size of each device's programming in a text, for "programando n/total".
    void setExpected(const VerificationResult &expected);
    // Every device's latest programming has come to its /endprog.
    bool everyDeviceFinished() const;

    // Empty for a prefix of 127.0.0.0/8 such as "127.0.0."; otherwise why it is refused.
    static QString prefixProblem(const QString &prefix);

signals:
    // Every datagram, those kept apart too, with the problems found in it.
    void messageReceived(const ReceivedMessage &message);
    // The device's state() changed.
    void deviceChanged(int device);
    // everyDeviceFinished() became true.
    void allFinished();

private:
    struct Listener
    {
        int device = 0;
        int socket = -1;
        QSocketNotifier *notifier = nullptr;
    };

    bool open(int device, QString *error);
    void closeListener(const Listener &listener);
    void readFrom(size_t listener);
    bool take(int device, const char *bytes, int size, qint64 time);

    const bool m_kernelStamps;
    Clock *m_clock;
    QString m_prefix;
    bool m_running = false;
    bool m_finished = false;
    // Counts the starts and stops, so that a reading loop sees when a slot stopped it.
    unsigned m_generation = 0;
    std::vector<Listener> m_listeners;
    std::map<int, VirtualDeviceState> m_states;
    std::vector<char> m_buffer;
};
