// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each device message as one UDP datagram through QUdpSocket.
#include "udpdatagramsender.h"

bool UdpDatagramSender::open(const QHostAddress &address, quint16 port, QString *error)
{
    m_socket = std::make_unique<QUdpSocket>();
    // Any local port: nothing ever comes back from a device.
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        *error = m_socket->errorString();
        m_socket.reset();
        return false;
    }
    m_address = address;
    m_port = port;
    return true;
}

bool UdpDatagramSender::send(const OscMessage &message, QString *error)
{
    const QByteArray datagram = message.toDatagram();
    if (datagram.isEmpty()) {
        *error = QStringLiteral("no se pudo codificar %1").arg(QString::fromLatin1(message.name()));
        return false;
    }
    if (m_socket->writeDatagram(datagram, m_address, m_port) != datagram.size()) {
        *error = m_socket->errorString();
        return false;
    }
    return true;
}

void UdpDatagramSender::close()
{
    m_socket.reset();
}
