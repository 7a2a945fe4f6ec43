// SPDX-License-Identifier: GPL-3.0-or-later
// A sender that transmits nothing and keeps one line per datagram: "qcfc upload --dry-run"
// lists them, and tests compare them.
#include "upload/recordingsender.h"

bool RecordingSender::open(const QString &address, quint16, QString *)
{
    m_address = address;
    return true;
}

bool RecordingSender::send(const OscMessage &message, QString *)
{
    QStringList line = {m_address, QString::fromLatin1(message.name())};
    for (int argument : message.arguments())
        line.append(QString::number(argument));
    m_log->append(line.join(QLatin1Char(' ')));
    return true;
}

SenderFactory RecordingSender::factory(QStringList *log)
{
    return [log] { return std::make_unique<RecordingSender>(log); };
}
