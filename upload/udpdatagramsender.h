// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each device message as one UDP datagram.
#pragma once

#include "upload/datagramsender.h"

#include <netinet/in.h>

// A plain datagram socket: the system's own error code of a refused datagram is what the
// user is told ("no hay ruta hasta el equipo", "permiso denegado"), which the toolkit's
// socket classes fold into one generic message.
class UdpDatagramSender : public DatagramSender
{
public:
    ~UdpDatagramSender() override;

    bool open(const QString &address, quint16 port, QString *error) override;
    bool send(const OscMessage &message, QString *error) override;
    void close() override;

private:
    int m_socket = -1;
    sockaddr_in m_destination = {};
};
