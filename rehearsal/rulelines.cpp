// SPDX-License-Identifier: GPL-3.0-or-later
// Records back to rule lines.
#include "rehearsal/rulelines.h"

#include "rehearsal/datagramdecoder.h"
#include "rehearsal/virtualdevicestate.h"
#include "language/nametables.h"

#include <QVector>

namespace {

// Writes records as rule lines, or as a bare list of numbers when a value lies outside its range.
// ofSend() and ofReceive() first put the values through DatagramDecoder's range checks, and only a
// record without problems goes on to the name tables. ofDevice() strings both together for all
// that a device holds.
template <typename Values>
QString numbers(const Values &values)
{
    QStringList each;
    for (int value : values)
        each.append(QString::number(value));
    return QStringLiteral(" [") + each.join(QStringLiteral(", ")) + QLatin1Char(']');
}

template <typename Values>
QVector<int> asVector(const Values &values)
{
    return QVector<int>(values.cbegin(), values.cend());
}

QString destination(const SendRecord::Destination &destination)
{
    if (!destination.isRange())
        return QString::number(destination.first);
    return QStringLiteral("%1-%2").arg(destination.first).arg(destination.last);
}

QString mapping(const ReceiveRecord &record)
{
    // The last value decides first: without it there is no mapping at all, whatever the first one
    // is. With only the last, 100, the result is "[100]"; with 10 and 100 it is "[10,100]".
    if (record.lastMapping() == ReceiveRecord::noValue)
        return QString();
    if (record.firstMapping() == ReceiveRecord::noValue)
        return QStringLiteral("[%1]").arg(record.lastMapping());
    return QStringLiteral("[%1,%2]").arg(record.firstMapping()).arg(record.lastMapping());
}

} // namespace

QString RuleLines::ofSend(int device, const SendRecord &record)
{
    const QString head = QString::number(device) + QStringLiteral("->");
    // Must come before the names are looked up: QStringList::at() needs an index within the list,
    // and a received record can carry any number.
    if (!DatagramDecoder::sendProblems(asVector(record.values())).isEmpty())
        return head + numbers(record.values());
    QStringList sensors;
    for (int sensor : record.sensors())
        sensors.append(NameTables::sensors().at(sensor));
    QStringList destinations;
    for (const SendRecord::Destination &each : record.destinations())
        destinations.append(destination(each));
    return head + sensors.join(QLatin1Char(',')) + QLatin1Char(':') + destinations.join(QLatin1Char(','));
}

QString RuleLines::ofReceive(int device, const ReceiveRecord &record, Naming naming)
{
    const QString head = QString::number(device) + QStringLiteral("<-");
    // The same guard as in ofSend(), here for the sensor's name; naming plays no part in the
    // numeric form.
    if (!DatagramDecoder::receiveProblems(asVector(record.values())).isEmpty())
        return head + numbers(record.values());
    return head + NameTables::sensors().at(record.sensor()) + QLatin1Char(':') + QString::number(record.sender())
         + QLatin1Char('@') + actionName(record.action(), naming) + mapping(record);
}

QString RuleLines::actionName(int code, Naming naming)
{
    const QStringList &english = NameTables::englishActions();
    const QStringList &spanish = NameTables::spanishActions();
    // The Spanish list sets the upper bound because it is the longer one; the next test then keeps
    // codes past the end of the English list from reaching english.at().
    if (code < 0 || code >= spanish.size())
        return QString();
    if (code >= english.size())
        return spanish.at(code);
    // Up to 12 the two lists name the same actions; from 13 on the same code is another
    // action in each, and a reader must see both.
    const bool twoActions = code >= 13;
    // Code 12 gives the English name under either naming; code 13 gives "Wave2" when Compilable
    // and "Wave2/Delay1 (13)" when Shown.
    if (!twoActions || naming == Naming::Compilable)
        return english.at(code);
    return QStringLiteral("%1/%2 (%3)").arg(english.at(code), spanish.at(code)).arg(code);
}

QStringList RuleLines::ofDevice(int device, const VirtualDeviceState &state, Naming naming)
{
    QStringList lines;
    for (const SendRecord &record : state.sendRecords())
        lines.append(ofSend(device, record));
    for (const ReceiveRecord &record : state.receiveRecords())
        lines.append(ofReceive(device, record, naming));
    return lines;
}
