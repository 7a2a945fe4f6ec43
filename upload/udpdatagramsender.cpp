// SPDX-License-Identifier: GPL-3.0-or-later
// Sends each device message as one UDP datagram.
#include "upload/udpdatagramsender.h"

#include "files/systemerror.h"
#include "upload/ipv4address.h"

#include <arpa/inet.h>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

UdpDatagramSender::~UdpDatagramSender()
{
    close();
}

bool UdpDatagramSender::open(const QString &address, quint16 port, QString *error)
{
    close();
    quint32 ip = 0;
    if (!Ipv4Address::parse(address, &ip)) {
        *error = QString::fromUtf8("no es una dirección IPv4");
        return false;
    }
    // Any local port: nothing ever comes back from a device.
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        *error = SystemError::describe(errno);
        return false;
    }
    m_destination = {};
    m_destination.sin_family = AF_INET;
    m_destination.sin_port = htons(port);
    m_destination.sin_addr.s_addr = htonl(ip);
    return true;
}

bool UdpDatagramSender::send(const OscMessage &message, QString *error)
{
    const QByteArray datagram = message.toDatagram();
    if (datagram.isEmpty()) {
        *error = QStringLiteral("no se pudo codificar %1").arg(QString::fromLatin1(message.name()));
        return false;
    }
    // Never blocks the caller: a full send buffer is a refusal like any other.
    ssize_t sent = -1;
    do {
        sent = ::sendto(m_socket, datagram.constData(), size_t(datagram.size()), MSG_DONTWAIT | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr *>(&m_destination), sizeof m_destination);
    } while (sent < 0 && errno == EINTR);
    if (sent != datagram.size()) {
        *error = SystemError::describe(sent < 0 ? errno : EMSGSIZE);
        return false;
    }
    return true;
}

void UdpDatagramSender::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}
