// SPDX-License-Identifier: GPL-3.0-or-later
// Programs the devices of a verified rule text over the network, paced and transcribed.
#pragma once

#include "upload/datagramsender.h"
#include "upload/devicereport.h"
#include "upload/deviceuploadstate.h"
#include "base/clock.h"
#include "language/verificationresult.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// How it runs: a state machine on the thread it lives on (the window's thread in the
// program), moved on by its clock's wake-ups. Sending one datagram takes microseconds, so the
// window's event loop just keeps running between messages: typing, menus and modal dialogs
// (which run event loops of their own, where timers go on firing) never hold the upload
// back, and the upload never holds them. Nothing here blocks, sleeps or processes events.
// A worker thread would add locking and buy nothing: a late wake-up can only lengthen a
// pause, never shorten it, because every send is checked against the clock's reading of the
// previous send.
//
// Pacing: each device gets /initprog, its /send records, its /receive records, /commit and
// /endprog, each at least one pause after that device's previous message; after its last
// message a device waits out one more pause before it counts as done. One after another
// (the default), a device starts when the one before it is done, so every message is at
// least a pause after the previous message of the whole upload. Side by side, every device
// starts within the first pause, those with the most messages first, so that the spread of
// the starts lengthens the upload as little as possible (see startOffsets()).
//
// Whatever the mode, the transcript reads as one device after another in ascending order: a
// device's text is held back until every lower device is done.
//
// Memory: the upload reads the records where the verification left them, shared, and makes
// each message and its transcript lines when it is sent; a whole table is held back as a
// mark and written out in pieces when it is let out. A device with millions of records so
// costs its records and little more.
class UploadSequence : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 devicePort = 12000;
    static constexpr qint64 pauseNanoseconds = 250000000;

    // Cancelled once cancel() or abort() was asked for during the upload, even when every
    // device was programmed after all.
    enum class Outcome { Uploaded, DeviceErrors, Cancelled, NoNetwork };
    enum class Mode { OneAfterAnother, SideBySide };

    struct Options
    {
        Mode mode = Mode::OneAfterAnother;
        // The devices of the key list to program; all of them when not given.
        std::optional<std::vector<int>> devices;
        // Warnings written right after "Subiendo...", one line each.
        QStringList notices;
    };

    UploadSequence(SenderFactory senders, Clock &clock, QObject *parent = nullptr);
    ~UploadSequence() override;

    // network is the prefix such as "192.168.1.", empty when there is no local address.
    // Writes "Subiendo..." and sends the first message before it returns; finished() may
    // come before it returns too (nothing to send, no network). The upload keeps verified
    // until the next start.
    void start(std::shared_ptr<const VerificationResult> verified, const QString &network, const Options &options);
    // The same with a copy of verified.
    void start(const VerificationResult &verified, const QString &network, const Options &options);
    void start(const VerificationResult &verified, const QString &network) { start(verified, network, Options()); }
    // No device starts any more; each device in progress is programmed to its end.
    void cancel();
    // Stops now, after the message already sent: devices in progress are left incomplete.
    void abort();

    bool isRunning() const { return m_running; }
    bool isCancelling() const { return m_cancelled; }
    Outcome outcome() const { return m_outcome; }
    // One per device of the upload, in ascending ID.
    std::vector<DeviceReport> reports() const;

    // Messages an upload of these devices sends: three per device plus one per record.
    static int messageCount(const VerificationResult &verified, const std::optional<std::vector<int>> &devices);

signals:
    void transcript(const QString &text);
    void progress(int done, int total);
    // A device of the upload moved on: every device starts Waiting when the upload starts,
    // and each message sent, each outcome is told as it happens.
    void deviceChanged(int id, const DeviceUploadState &state);
    void finished(UploadSequence::Outcome outcome);

private:
    struct Device;

    std::vector<qint64> startOffsets(const std::vector<size_t> &longestFirst) const;
    void advance();
    Device *nextDue(qint64 now);
    void act(Device &device, qint64 now);
    void begin(Device &device, qint64 now);
    OscMessage nextMessage(Device &device);
    void sendNext(Device &device, qint64 now);
    void finishDevice(Device &device, DeviceState state, const QString &reason = QString());
    void leaveUnstarted(const QString &reason);
    void write(Device &device, const QString &text);
    void release();
    void finish();
    void reportProgress();
    void announce(const Device &device);

    SenderFactory m_senders;
    Clock &m_clock;
    std::shared_ptr<const VerificationResult> m_verified;
    std::vector<Device> m_devices; // ascending ID
    Options m_options;
    qint64 m_lastSend = 0;
    bool m_anySent = false;
    size_t m_released = 0; // devices whose whole text is out
    int m_total = 0;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_advancing = false;
    Outcome m_outcome = Outcome::Uploaded;
};
