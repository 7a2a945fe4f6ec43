// SPDX-License-Identifier: GPL-3.0-or-later
// What an upload asked of its device senders, in order, with the time of every datagram;
// chosen datagrams can be refused with a reason.
#pragma once

#include "upload/datagramsender.h"
#include "base/clock.h"

#include <QStringList>

#include <functional>

struct SenderLog
{
    // "open 192.168.1.5:12000", "192.168.1.5 /send 0 1 7 7 0 0 0 0", "close", in order.
    QStringList lines;
    // The clock reading at each datagram, when a clock is given.
    QVector<QPair<QString, qint64>> times; // address and time
    const Clock *clock = nullptr;
    // Returns a reason to refuse the n-th datagram (counting from 1 over the whole upload)
    // sent to address, or an empty string to let it through.
    std::function<QString(int n, const QString &address)> refuse;
    int attempts = 0;

    // The datagram lines only.
    QStringList datagrams() const
    {
        QStringList result;
        for (const QString &line : lines) {
            if (line.contains(QLatin1Char('/')))
                result.append(line);
        }
        return result;
    }

    SenderFactory factory();
};

class LoggingSender : public DatagramSender
{
public:
    explicit LoggingSender(SenderLog *log) : m_log(log) {}

    bool open(const QString &address, quint16 port, QString *) override
    {
        m_address = address;
        m_log->lines.append(QStringLiteral("open %1:%2").arg(m_address).arg(port));
        return true;
    }
    bool send(const OscMessage &message, QString *error) override
    {
        const int n = ++m_log->attempts;
        if (m_log->refuse) {
            const QString reason = m_log->refuse(n, m_address);
            if (!reason.isEmpty()) {
                *error = reason;
                return false;
            }
        }
        QStringList line = {m_address, QString::fromLatin1(message.name())};
        for (int argument : message.arguments())
            line.append(QString::number(argument));
        m_log->lines.append(line.join(QLatin1Char(' ')));
        if (m_log->clock)
            m_log->times.append({m_address, m_log->clock->now()});
        return true;
    }
    void close() override { m_log->lines.append(QStringLiteral("close")); }

private:
    SenderLog *m_log;
    QString m_address;
};

inline SenderFactory SenderLog::factory()
{
    return [this] { return std::make_unique<LoggingSender>(this); };
}
