// SPDX-License-Identifier: GPL-3.0-or-later
// What each device address was last programmed with, so that an upload can skip the devices
// whose records have not changed since.
#include "programmeddevices.h"

#include "networkselection.h"
#include "rendering.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace {

const QString formatName = QStringLiteral("quimbelo-estado");
const QString sendKey = QString::fromUtf8("envía");
const QString receiveKey = QStringLiteral("recibe");

template <size_t N>
bool readRecords(const QJsonValue &value, std::vector<std::array<int, N>> *records)
{
    if (!value.isArray())
        return false;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonArray numbers = entry.toArray();
        if (!entry.isArray() || numbers.size() != int(N))
            return false;
        std::array<int, N> record = {};
        for (size_t i = 0; i < N; ++i) {
            const QJsonValue number = numbers.at(int(i));
            if (!number.isDouble() || number.toDouble() != double(number.toInt()))
                return false;
            record[i] = number.toInt();
        }
        records->push_back(record);
    }
    return true;
}

template <typename Record>
QString recordList(const std::vector<Record> &records)
{
    QStringList rendered;
    for (const Record &record : records)
        rendered.append(Rendering::record(record));
    return QLatin1Char('[') + rendered.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

ProgrammedDevices::Records ProgrammedDevices::recordsOf(const VerificationResult &verified, int id)
{
    Records records;
    const auto send = verified.send.find(id);
    if (send != verified.send.end())
        records.send = send->second;
    const auto receive = verified.receive.find(id);
    if (receive != verified.receive.end())
        records.receive = receive->second;
    return records;
}

std::vector<int> ProgrammedDevices::changed(const VerificationResult &verified, const QString &network) const
{
    std::vector<int> devices;
    for (int id : verified.keylist) {
        const auto known = m_devices.find(network + QString::number(id));
        if (known == m_devices.end() || !(known->second == recordsOf(verified, id)))
            devices.push_back(id);
    }
    return devices;
}

std::vector<int> ProgrammedDevices::removed(const VerificationResult &verified, const QString &network) const
{
    std::vector<int> devices;
    for (const auto &entry : m_devices) {
        if (NetworkSelection::prefix(entry.first) != network)
            continue;
        bool isNumber = false;
        const int id = entry.first.mid(network.size()).toInt(&isNumber);
        if (isNumber && !std::binary_search(verified.keylist.begin(), verified.keylist.end(), id))
            devices.push_back(id);
    }
    std::sort(devices.begin(), devices.end());
    return devices;
}

void ProgrammedDevices::remember(const VerificationResult &verified, const std::vector<DeviceReport> &reports)
{
    for (const DeviceReport &report : reports) {
        if (report.outcome == DeviceReport::Outcome::Ok)
            m_devices[report.address] = recordsOf(verified, report.id);
        else
            m_devices.erase(report.address);
    }
}

QByteArray ProgrammedDevices::toJson() const
{
    // Laid out by hand so that every record stays on one line and the file reads well.
    QStringList entries;
    for (const auto &entry : m_devices) {
        entries.append(QStringLiteral("    \"%1\": {\"%2\": %3, \"%4\": %5}")
                           .arg(entry.first, sendKey, recordList(entry.second.send), receiveKey,
                                recordList(entry.second.receive)));
    }
    const QString json = QStringLiteral("{\n  \"formato\": \"%1\",\n  \"version\": 1,\n  \"dispositivos\": {\n%2\n  }\n}\n")
                             .arg(formatName, entries.join(QStringLiteral(",\n")));
    return json.toUtf8();
}

bool ProgrammedDevices::fromJson(const QByteArray &bytes, ProgrammedDevices *devices, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    const QJsonObject root = document.object();
    if (document.isNull() || !document.isObject() || root.value(QStringLiteral("formato")).toString() != formatName
        || root.value(QStringLiteral("version")).toInt() != 1) {
        *error = QString::fromUtf8("no es un archivo de estado de qcfc");
        return false;
    }
    ProgrammedDevices read;
    const QJsonObject entries = root.value(QStringLiteral("dispositivos")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        Records records;
        const QJsonObject device = it.value().toObject();
        if (!NetworkSelection::localAddressProblem(it.key(), {it.key()}).isEmpty()
            || !readRecords(device.value(sendKey), &records.send)
            || !readRecords(device.value(receiveKey), &records.receive)) {
            *error = QString::fromUtf8("el dispositivo «%1» del archivo de estado no es válido").arg(it.key());
            return false;
        }
        read.m_devices[it.key()] = records;
    }
    *devices = read;
    return true;
}
