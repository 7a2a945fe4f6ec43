// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each device message as one UDP datagram through QUdpSocket.
#pragma once

#include "datagramsender.h"

#include <QUdpSocket>
#include <memory>

class UdpDatagramSender : public DatagramSender
{
public:
    bool open(const QHostAddress &address, quint16 port, QString *error) override;
    bool send(const OscMessage &message, QString *error) override;
    void close() override;

private:
    std::unique_ptr<QUdpSocket> m_socket;
    QHostAddress m_address;
    quint16 m_port = 0;
};
