// SPDX-License-Identifier: GPL-3.0-or-later
// A sender that transmits nothing and keeps one line per datagram, for "qcfc upload --dry-run".
#pragma once

#include "datagramsender.h"

#include <QStringList>

class RecordingSender : public DatagramSender
{
public:
    bool open(const QHostAddress &address, quint16 port, QString *error) override;
    bool send(const OscMessage &message, QString *error) override;
    void close() override {}

    // "<address> <name> <integers separated by single blanks>", in sending order.
    const QStringList &lines() const { return m_lines; }

private:
    QString m_address;
    QStringList m_lines;
};
