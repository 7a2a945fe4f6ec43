// SPDX-License-Identifier: GPL-3.0-or-later
// Programs every device of a verified rule text, one after another, paced and transcribed.
#pragma once

#include "datagramsender.h"
#include "verificationresult.h"

#include <QString>

#include <atomic>
#include <functional>

// The caller verifies first and runs the sequence only on success. The sequence writes
// the transcript through append, which also scrolls the console to its end, lets the
// caller process pending events at fixed points, and pauses after every message.
class UploadSequence
{
public:
    static constexpr quint16 devicePort = 12000;
    static constexpr int pauseMilliseconds = 250;

    enum class Outcome { Uploaded, DeviceErrors, Cancelled, NoNetwork };

    struct Hooks
    {
        std::function<void(const QString &text)> append;
        std::function<void()> processEvents;
        std::function<void(int milliseconds)> pause;
        std::function<void(int sent, int total)> progress; // may be empty
    };

    UploadSequence(DatagramSender &sender, Hooks hooks);

    // network is the prefix such as "192.168.1."; empty when there is no local address.
    Outcome run(const VerificationResult &verified, QString network);

    // Takes effect at the next device boundary, so no device is left half-programmed.
    // Safe to call from a pending-events callback.
    void cancel() { m_cancelled = true; }

    // Messages the upload of verified sends: three per device plus one per record.
    static int messageCount(const VerificationResult &verified);

private:
    bool programDevice(int id, const QString &address, const VerificationResult &verified);
    template <typename Table>
    bool sendRecords(const char *label, const char *name, const Table &table, int id, const QString &address);
    bool sendMessage(const OscMessage &message, const QString &address);
    void reportSendError(const QString &address, const QString &error);
    void pause();

    DatagramSender &m_sender;
    Hooks m_hooks;
    std::atomic<bool> m_cancelled{false};
    int m_sent = 0;
    int m_total = 0;
};
