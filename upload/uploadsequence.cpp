// SPDX-License-Identifier: GPL-3.0-or-later
// Programs every device of a verified rule text, one after another, paced and transcribed.
#include "uploadsequence.h"

#include "rendering.h"

#include <QHostAddress>

namespace {

// Device IDs that name a host on a /24 network; 0 is the network and 255 its broadcast.
bool isHostId(int id)
{
    return id >= 1 && id <= 254;
}

template <typename Table>
int recordsOf(const Table &table, int id)
{
    const auto it = table.find(id);
    return it == table.end() ? 0 : int(it->second.size());
}

} // namespace

UploadSequence::UploadSequence(DatagramSender &sender, Hooks hooks)
    : m_sender(sender), m_hooks(std::move(hooks))
{
}

int UploadSequence::messageCount(const VerificationResult &verified)
{
    int count = 0;
    for (int id : verified.keylist)
        count += 3 + recordsOf(verified.send, id) + recordsOf(verified.receive, id);
    return count;
}

UploadSequence::Outcome UploadSequence::run(const VerificationResult &verified, QString network)
{
    if (network.isEmpty()) {
        m_hooks.append(QStringLiteral("Error: no hay una red local seleccionada.\n"));
        return Outcome::NoNetwork;
    }
    m_sent = 0;
    m_total = messageCount(verified);
    if (m_hooks.progress)
        m_hooks.progress(m_sent, m_total);

    m_hooks.append(QStringLiteral("\nSubiendo...\n"));
    m_hooks.processEvents();

    bool failed = false;
    for (int id : verified.keylist) {
        if (m_cancelled) {
            m_hooks.append(QStringLiteral("\nSubida cancelada.\n"));
            return Outcome::Cancelled;
        }
        const int messagesBefore = m_sent;
        const QString address = network + QString::number(id);
        m_hooks.append(QLatin1Char('\n') + QString::number(id) + QStringLiteral(": ") + address
                       + QLatin1Char('\n'));
        if (!programDevice(id, address, verified))
            failed = true;
        // A device that failed part-way still counts as done for the progress bar.
        m_sent = messagesBefore + 3 + recordsOf(verified.send, id) + recordsOf(verified.receive, id);
        if (m_hooks.progress)
            m_hooks.progress(m_sent, m_total);
    }
    if (failed) {
        m_hooks.append(QStringLiteral("\nSubido con errores.\n"));
        return Outcome::DeviceErrors;
    }
    m_hooks.append(QStringLiteral("\nSubido... OK.\n"));
    return Outcome::Uploaded;
}

bool UploadSequence::programDevice(int id, const QString &address, const VerificationResult &verified)
{
    QHostAddress host;
    if (!isHostId(id) || !host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol) {
        m_hooks.append(QStringLiteral("Error: dirección no válida ") + address + QStringLiteral(".\n"));
        return false;
    }
    QString error;
    if (!m_sender.open(host, devicePort, &error)) {
        reportSendError(address, error);
        return false;
    }

    bool ok = sendMessage(OscMessage::initprog(), address);
    if (ok) {
        pause();
        m_hooks.processEvents();
    }
    ok = ok && sendRecords("envía: ", "/send", verified.send, id, address);
    ok = ok && sendRecords("recibe: ", "/receive", verified.receive, id, address);
    if (ok && (ok = sendMessage(OscMessage::commit(), address)))
        pause();
    if (ok && (ok = sendMessage(OscMessage::endprog(), address)))
        pause();
    m_sender.close();
    return ok;
}

// The device's records of one table, each announced in the transcript before it is sent;
// the whole table is shown first. Nothing is written when the device has no such records.
template <typename Table>
bool UploadSequence::sendRecords(const char *label, const char *name, const Table &table, int id,
                                 const QString &address)
{
    const auto records = table.find(id);
    if (records == table.end())
        return true;
    const QString prefix = QString::fromUtf8(label);
    m_hooks.append(prefix + Rendering::table(table) + QLatin1Char('\n'));
    for (const auto &record : records->second) {
        m_hooks.append(prefix + Rendering::record(record) + QLatin1Char('\n'));
        if (!sendMessage(OscMessage(name, QVector<int>(record.begin(), record.end())), address))
            return false;
        pause();
        m_hooks.processEvents();
    }
    return true;
}

void UploadSequence::reportSendError(const QString &address, const QString &error)
{
    m_hooks.append(QStringLiteral("Error: no se pudo enviar a ") + address + QStringLiteral(": ") + error
                   + QLatin1Char('\n'));
}

bool UploadSequence::sendMessage(const OscMessage &message, const QString &address)
{
    QString error;
    if (!m_sender.send(message, &error)) {
        reportSendError(address, error);
        return false;
    }
    ++m_sent;
    if (m_hooks.progress)
        m_hooks.progress(m_sent, m_total);
    return true;
}

void UploadSequence::pause()
{
    m_hooks.pause(pauseMilliseconds);
}
