// SPDX-License-Identifier: GPL-3.0-or-later
// What each device address was last programmed with, so that an upload can skip the devices
// whose records have not changed since.
#include "upload/programmeddevices.h"

#include "upload/deviceaddress.h"
#include "upload/networkselection.h"
#include "base/quotedvalue.h"
#include "language/rendering.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString formatName = QStringLiteral("quimbelo-estado");
const QString formatKey = QStringLiteral("formato");
const QString versionKey = QStringLiteral("version");
const QString devicesKey = QStringLiteral("dispositivos");
const QString sendKey = QString::fromUtf8("envía");
const QString receiveKey = QStringLiteral("recibe");

// A list of records of their number of whole numbers each, as toJson() writes them.
template <typename Record>
bool readRecords(const QJsonValue &value, std::vector<Record> *records)
{
    constexpr size_t N = std::tuple_size<typename Record::Values>::value;
    if (!value.isArray())
        return false;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonArray numbers = entry.toArray();
        if (!entry.isArray() || numbers.size() != int(N))
            return false;
        typename Record::Values record = {};
        for (size_t i = 0; i < N; ++i) {
            const QJsonValue number = numbers.at(int(i));
            if (!number.isDouble() || number.toDouble() != double(number.toInt()))
                return false;
            record[i] = number.toInt();
        }
        records->push_back(Record::fromValues(record));
    }
    return true;
}

// The first member of object not among `known` (whose name may be empty), or nothing.
std::optional<QString> unknownMember(const QJsonObject &object, std::initializer_list<QString> known)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            return it.key();
    }
    return std::nullopt;
}

// QJsonDocument silently keeps only one of two members with the same name (and, in this
// version of the toolkit, leaks the first when its value is an object or an array), so the
// text is read for them before it is parsed: the first name repeated inside one object, or
// nothing. Text that is no JSON is read just far enough not to go wrong; the parser then
// says what is wrong with it.
std::optional<QString> repeatedName(const QByteArray &bytes)
{
    std::vector<std::optional<QSet<QString>>> open; // the names of each open object; arrays hold none
    bool nameNext = false;
    for (int i = 0; i < bytes.size(); ++i) {
        switch (bytes.at(i)) {
        case '{':
            open.emplace_back(QSet<QString>());
            nameNext = true;
            break;
        case '[':
            open.emplace_back();
            nameNext = false;
            break;
        case '}':
        case ']':
            if (open.empty())
                return std::nullopt;
            open.pop_back();
            nameNext = false;
            break;
        case ',':
            nameNext = !open.empty() && open.back().has_value();
            break;
        case '"': {
            int end = i + 1;
            bool escaped = false;
            for (; end < bytes.size() && bytes.at(end) != '"'; ++end) {
                if (bytes.at(end) == '\\') {
                    escaped = true;
                    ++end;
                }
            }
            if (end >= bytes.size())
                return std::nullopt;
            if (nameNext) {
                const QByteArray token = bytes.mid(i, end - i + 1);
                // Escapes are decoded as JSON decodes them: "\u0065" and "e" are one name.
                const QString name = escaped ? QJsonDocument::fromJson('[' + token + ']').array().at(0).toString()
                                             : QString::fromUtf8(token.mid(1, token.size() - 2));
                if (open.back()->contains(name))
                    return name;
                open.back()->insert(name);
                nameNext = false;
            }
            i = end;
            break;
        }
        default:
            break;
        }
    }
    return std::nullopt;
}

// Why entry is not a device as toJson() writes it, or an empty string.
QString deviceProblem(const QString &address, const QJsonValue &entry, std::vector<SendRecord> *send,
                      std::vector<ReceiveRecord> *receive)
{
    const QString last = address.section(QLatin1Char('.'), 3, 3);
    if (!NetworkSelection::localAddressProblem(address, {address}).isEmpty() || last == QLatin1String("0")
        || last == QLatin1String("255"))
        return QString::fromUtf8("«%1» no es la dirección de un dispositivo").arg(QuotedValue::cut(address));
    const QJsonObject device = entry.toObject();
    if (!entry.isObject() || unknownMember(device, {sendKey, receiveKey}) || !device.contains(sendKey)
        || !device.contains(receiveKey))
        return QString::fromUtf8("el dispositivo %1 debe tener \"%2\" y \"%3\", y nada más")
            .arg(address, sendKey, receiveKey);
    if (!readRecords(device.value(sendKey), send))
        return QString::fromUtf8("\"%1\" del dispositivo %2 debe ser una lista de registros de 8 números enteros")
            .arg(sendKey, address);
    if (!readRecords(device.value(receiveKey), receive))
        return QString::fromUtf8("\"%1\" del dispositivo %2 debe ser una lista de registros de 5 números enteros")
            .arg(receiveKey, address);
    return QString();
}

const std::vector<SendRecord> noSends;
const std::vector<ReceiveRecord> noReceives;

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

ProgrammedDevices::View ProgrammedDevices::viewOf(const VerificationResult &verified, int id)
{
    const auto send = verified.send.find(id);
    const auto receive = verified.receive.find(id);
    return {send == verified.send.end() ? &noSends : &send->second,
            receive == verified.receive.end() ? &noReceives : &receive->second};
}

ProgrammedDevices::Views ProgrammedDevices::views() const
{
    Views views;
    for (const auto &entry : m_devices)
        views.emplace(entry.first, View{&entry.second.send, &entry.second.receive});
    return views;
}

std::vector<int> ProgrammedDevices::changed(const VerificationResult &verified, const QString &network) const
{
    std::vector<int> devices;
    for (int id : verified.keylist) {
        const auto known = m_devices.find(DeviceAddress::of(network, id));
        const View now = viewOf(verified, id);
        if (known == m_devices.end() || known->second.send != *now.send || known->second.receive != *now.receive)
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
        if (report.state == DeviceState::Programmed)
            m_devices[report.address] = recordsOf(verified, report.id);
        else
            m_devices.erase(report.address);
    }
}

void ProgrammedDevices::forget(const QString &network)
{
    for (auto entry = m_devices.begin(); entry != m_devices.end();) {
        if (entry->first.startsWith(network))
            entry = m_devices.erase(entry);
        else
            ++entry;
    }
}

qint64 ProgrammedDevices::largestJsonSize(const VerificationResult &verified, const QString &network,
                                          const std::vector<int> &devices) const
{
    Views all = views();
    for (int id : devices)
        all[DeviceAddress::of(network, id)] = viewOf(verified, id);
    qint64 size = 0;
    writeJson(all, [&size](const QByteArray &piece) { size += piece.size(); });
    return size;
}

QByteArray ProgrammedDevices::toJson() const
{
    return json(views());
}

QByteArray ProgrammedDevices::jsonAfter(const VerificationResult &verified,
                                        const std::vector<DeviceReport> &reports) const
{
    Views after = views();
    for (const DeviceReport &report : reports) {
        if (report.state == DeviceState::Programmed)
            after[report.address] = viewOf(verified, report.id);
        else
            after.erase(report.address);
    }
    return json(after);
}

// Laid out by hand so that every record stays on one line and the file reads well.
void ProgrammedDevices::writeJson(const Views &views, const std::function<void(const QByteArray &)> &write)
{
    write((QStringLiteral("{\n  \"%1\": \"%2\",\n  \"%3\": 1,\n  \"%4\": {\n")
               .arg(formatKey, formatName, versionKey, devicesKey))
              .toUtf8());
    bool first = true;
    for (const auto &entry : views) {
        write((QLatin1String(first ? "" : ",\n") + QStringLiteral("    \"%1\": {\"%2\": ").arg(entry.first, sendKey))
                  .toUtf8());
        first = false;
        Rendering::writeList(*entry.second.send, write);
        write((QStringLiteral(", \"%1\": ").arg(receiveKey)).toUtf8());
        Rendering::writeList(*entry.second.receive, write);
        write("}");
    }
    write("\n  }\n}\n");
}

// Written into room taken once: the state of one large device is most of what qcfc holds
// when it ends.
QByteArray ProgrammedDevices::json(const Views &views)
{
    qint64 size = 0;
    writeJson(views, [&size](const QByteArray &piece) { size += piece.size(); });
    QByteArray bytes;
    bytes.reserve(int(size));
    writeJson(views, [&bytes](const QByteArray &piece) { bytes += piece; });
    return bytes;
}

bool ProgrammedDevices::fromJson(const QByteArray &bytes, ProgrammedDevices *devices, QString *error)
{
    const QString problem = readJson(bytes, devices);
    if (problem.isEmpty())
        return true;
    *error = problem;
    return false;
}

QString ProgrammedDevices::readJson(const QByteArray &bytes, ProgrammedDevices *devices)
{
    if (const std::optional<QString> repeated = repeatedName(bytes))
        return QString::fromUtf8("«%1» aparece dos veces en el mismo objeto").arg(QuotedValue::cut(*repeated));
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (document.isNull())
        return QString::fromUtf8("no es JSON (error en el byte %1)").arg(parse.offset + 1);
    if (!document.isObject())
        return QString::fromUtf8("no es un objeto JSON");
    const QJsonObject root = document.object();
    if (const std::optional<QString> unknown = unknownMember(root, {formatKey, versionKey, devicesKey}))
        return QString::fromUtf8("miembro desconocido «%1»").arg(QuotedValue::cut(*unknown));
    const QJsonValue format = root.value(formatKey);
    if (format.toString() != formatName)
        return QString::fromUtf8("\"%1\" debe ser \"%2\"").arg(formatKey, formatName);
    const QJsonValue version = root.value(versionKey);
    if (!version.isDouble() || version.toDouble() != 1)
        return QString::fromUtf8("\"%1\" debe ser 1").arg(versionKey);
    const QJsonValue entries = root.value(devicesKey);
    if (!entries.isObject())
        return QString::fromUtf8("\"%1\" debe ser un objeto con una entrada por dirección de dispositivo")
            .arg(devicesKey);
    ProgrammedDevices read;
    const QJsonObject byAddress = entries.toObject();
    for (auto it = byAddress.begin(); it != byAddress.end(); ++it) {
        Records records;
        const QString device = deviceProblem(it.key(), it.value(), &records.send, &records.receive);
        if (!device.isEmpty())
            return device;
        read.m_devices[it.key()] = records;
    }
    *devices = read;
    return QString();
}
