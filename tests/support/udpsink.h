// SPDX-License-Identifier: GPL-3.0-or-later
// Receivers on port 12000 of loopback addresses, for tests that upload for real: each
// datagram that arrives decoded back to "127.x.y.5 /send 0 1 7 7 0 0 0 0".
#pragma once

#include <QHostAddress>
#include <QRandomGenerator>
#include <QStringList>
#include <QUdpSocket>
#include <QtEndian>

#include <map>
#include <memory>

class UdpSink
{
public:
    static constexpr quint16 port = 12000;

    // Binds the devices' addresses on a network 127.x.y. that no other test holds at the
    // moment (runs of two builds may overlap); false when none could be had.
    bool listen(const QList<int> &ids)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_prefix = QStringLiteral("127.%1.%2.")
                           .arg(QRandomGenerator::global()->bounded(2, 250))
                           .arg(QRandomGenerator::global()->bounded(2, 250));
            m_sockets.clear();
            bool bound = true;
            for (int id : ids) {
                auto socket = std::make_unique<QUdpSocket>();
                bound = bound && socket->bind(QHostAddress(address(id)), port);
                m_sockets[id] = std::move(socket);
            }
            if (bound)
                return true;
        }
        m_sockets.clear();
        return false;
    }

    // "127.x.y.", for --network.
    QString prefix() const { return m_prefix; }
    QString address(int id) const { return m_prefix + QString::number(id); }

    // Everything a device has received so far, in order.
    QStringList datagramsTo(int id)
    {
        collect();
        return m_received[id];
    }
    // Waits for a device's first datagram, or for its first message of that name ("/commit"),
    // as long as another datagram comes within ten seconds.
    bool waitFor(int id, const QString &name = QString())
    {
        const QString wanted = address(id) + QLatin1Char(' ') + name;
        while (true) {
            for (const QString &datagram : datagramsTo(id)) {
                if (datagram.startsWith(wanted))
                    return true;
            }
            if (!m_sockets.at(id)->waitForReadyRead(10000))
                return false;
        }
    }

private:
    void collect()
    {
        for (auto &[id, socket] : m_sockets) {
            while (socket->hasPendingDatagrams()) {
                QByteArray datagram(int(socket->pendingDatagramSize()), '\0');
                socket->readDatagram(datagram.data(), datagram.size());
                m_received[id].append(address(id) + QLatin1Char(' ') + decoded(datagram));
            }
        }
    }

    // An OSC message of int32 arguments as "/name 1 2 3"; what the upload sends and no more.
    static QString decoded(const QByteArray &datagram)
    {
        const auto padded = [](int length) { return (length / 4 + 1) * 4; };
        const QByteArray name(datagram.constData());
        int at = padded(name.size());
        const QByteArray tags(datagram.constData() + at);
        at += padded(tags.size());
        QStringList words = {QString::fromLatin1(name)};
        for (int i = 1; i < tags.size() && at + 4 <= datagram.size(); ++i, at += 4)
            words.append(QString::number(qFromBigEndian<qint32>(datagram.constData() + at)));
        return words.join(QLatin1Char(' '));
    }

    QString m_prefix;
    std::map<int, std::unique_ptr<QUdpSocket>> m_sockets;
    std::map<int, QStringList> m_received;
};
