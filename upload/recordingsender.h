// SPDX-License-Identifier: GPL-3.0-or-later
// A sender that transmits nothing and keeps one line per datagram: "qcfc upload --dry-run"
// lists them, and tests compare them.
#pragma once

#include "upload/datagramlog.h"
#include "upload/datagramsender.h"

class RecordingSender : public DatagramSender
{
public:
    // Every datagram of an upload goes to one shared log, whichever device sender records it.
    explicit RecordingSender(DatagramLog *log) : m_log(log) {}

    bool open(const QString &address, quint16 port, QString *error) override;
    // Appends "<address> <name> <integers separated by single blanks>".
    bool send(const OscMessage &message, QString *error) override;
    void close() override {}

    static SenderFactory factory(DatagramLog *log);

private:
    DatagramLog *m_log;
    int m_address = 0;
};
