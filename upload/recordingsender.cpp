// SPDX-License-Identifier: GPL-3.0-or-later
// A sender that transmits nothing and keeps one line per datagram: "qcfc upload --dry-run"
// lists them, and tests compare them.
#include "upload/recordingsender.h"

bool RecordingSender::open(const QString &address, quint16, QString *)
{
    m_address = m_log->addressNumber(address);
    return true;
}

bool RecordingSender::send(const OscMessage &message, QString *)
{
    m_log->append(m_address, message);
    return true;
}

SenderFactory RecordingSender::factory(DatagramLog *log)
{
    return [log] { return std::make_unique<RecordingSender>(log); };
}
