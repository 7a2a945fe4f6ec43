// SPDX-License-Identifier: GPL-3.0-or-later
// What "qcfc devices" says.
#include "cli/devicesreport.h"

#include "rehearsal/programcomparison.h"
#include "rehearsal/rulelines.h"
#include "base/jsonstring.h"
#include "upload/deviceaddress.h"

#include <QStringList>

namespace {

// Builds the text and the JSON of the devices command and returns them for the caller to print; no
// state is kept between calls. The text comes in parts, a message as it is received, then the
// programs held, then the differences, whereas json() gathers the whole session into one object.
// Both forms read the same device states and take the rule lines from RuleLines, so they agree on
// what a device holds. Texts that may contain special characters pass through JsonString before
// they enter the JSON.
const char *phaseName(VirtualDeviceState::Phase phase)
{
    switch (phase) {
    case VirtualDeviceState::Phase::Waiting:
        return "waiting";
    case VirtualDeviceState::Phase::Programming:
        return "programming";
    case VirtualDeviceState::Phase::Programmed:
        return "programmed";
    case VirtualDeviceState::Phase::Incomplete:
        return "incomplete";
    case VirtualDeviceState::Phase::WithErrors:
        return "errors";
    }
    // Reached only by a value outside the enumeration. With no default case, compilers that check
    // switches can point out an enumerator added later.
    return "";
}

const char *endingName(DevicesReport::Ending ending)
{
    switch (ending) {
    case DevicesReport::Ending::Finished:
        return "finished";
    case DevicesReport::Ending::Interrupted:
        return "interrupted";
    case DevicesReport::Ending::TimedOut:
        return "timeout";
    }
    return "";
}

// Only 1 takes the singular, so zero reads as 0 mensajes.
QString count(int value, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(value).arg(QString::fromUtf8(value == 1 ? one : many));
}

QString summary(int device, const VirtualDeviceState &state)
{
    QStringList parts{state.stateText(), count(state.messages(), "mensaje", "mensajes")};
    if (state.apartMessages() > 0)
        parts.append(count(state.apartMessages(), "aparte", "aparte"));
    // A negative gap means there is none to show, while 0 is a real interval and is printed.
    if (state.shortestGap() >= 0)
        parts.append(QString::fromUtf8("intervalo mínimo ") + ReceivedMessage::milliseconds(state.shortestGap()));
    if (state.problemCount() > 0)
        parts.append(count(state.problemCount(), "problema", "problemas"));
    // The number is put in before the parts are joined on, so a percent sign in a part is never
    // taken for a place marker.
    return QStringLiteral("# %1: ").arg(device) + parts.join(QStringLiteral("; "));
}

// Tenths of a millisecond as a JSON number: 250.0.
QString milliseconds(qint64 nanoseconds)
{
    // Cuts, does not round: 1290000 nanoseconds are 12 tenths and give 1.2. A negative value must
    // not come here; deviceJson() writes null for it.
    const qint64 tenths = nanoseconds / 100000;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

// A template because it needs nothing of a record but values(), which lets send and receive
// records share it. Two records give [[1, 2], [3, 4]]; none gives [].
template <typename Records>
QString recordList(const Records &records)
{
    QStringList each;
    for (const auto &record : records) {
        QStringList values;
        for (int value : record.values())
            values.append(QString::number(value));
        each.append(QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']'));
    }
    return QLatin1Char('[') + each.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString stringList(const QStringList &texts)
{
    QStringList each;
    for (const QString &text : texts)
        each.append(QString::fromUtf8(JsonString::quoted(text)));
    return QLatin1Char('[') + each.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString quoted(const QString &text)
{
    return QString::fromUtf8(JsonString::quoted(text));
}

// Laid out by joining, never by QString::arg over texts that came in datagrams.
QString deviceJson(const QString &network, int device, const VirtualDeviceState &state)
{
    const QString gap = state.shortestGap() < 0 ? QStringLiteral("null") : milliseconds(state.shortestGap());
    // The phase name goes between plain quotation marks because it is one of a few fixed words
    // with nothing to escape; the other strings here are quoted by JsonString, which adds the
    // marks itself.
    return QStringLiteral("{\"id\": ") + QString::number(device) + QStringLiteral(", \"address\": ")
         + quoted(DeviceAddress::of(network, device)) + QStringLiteral(", \"state\": \"")
         + QLatin1String(phaseName(state.phase())) + QStringLiteral("\", \"stateText\": ") + quoted(state.stateText())
         + QStringLiteral(", \"messages\": ") + QString::number(state.messages()) + QStringLiteral(", \"apart\": ")
         + QString::number(state.apartMessages()) + QStringLiteral(", \"programmings\": ")
         + QString::number(state.programmings()) + QStringLiteral(", \"shortestGapMs\": ") + gap
         + QStringLiteral(", \"records\": {\"send\": ") + recordList(state.sendRecords())
         + QStringLiteral(", \"receive\": ") + recordList(state.receiveRecords()) + QStringLiteral("}, \"rules\": ")
         + stringList(RuleLines::ofDevice(device, state, RuleLines::Naming::Shown)) + QStringLiteral(", \"problems\": ")
         + stringList(state.problems()) + QStringLiteral(", \"problemCount\": ") + QString::number(state.problemCount())
         + QLatin1Char('}');
}

// The code is written as it is, so it must stay free of characters that JSON escapes; the text is
// quoted properly.
QString differenceJson(const ProgramDifference &difference)
{
    return QStringLiteral("{\"device\": ") + QString::number(difference.device) + QStringLiteral(", \"code\": \"")
         + QLatin1String(difference.code()) + QStringLiteral("\", \"index\": ") + QString::number(difference.index)
         + QStringLiteral(", \"text\": ") + quoted(difference.text()) + QLatin1Char('}');
}

} // namespace

QString DevicesReport::message(const ReceivedMessage &message)
{
    QString lines = message.text() + QLatin1Char('\n');
    // Problems follow their message, one to a line, with the device number repeated. The problem
    // is the last argument filled in, so percent signs in it stay as they are.
    for (const QString &problem : message.problems)
        lines += QStringLiteral("%1:   %2\n").arg(message.device).arg(problem);
    return lines;
}

QString DevicesReport::programs(const std::map<int, VirtualDeviceState> &states)
{
    QString text;
    // The map is ordered by device number, which gives the listing its ascending order; a blank
    // line closes each device.
    for (const auto &[device, state] : states) {
        text += summary(device, state) + QLatin1Char('\n');
        for (const QString &line : RuleLines::ofDevice(device, state, RuleLines::Naming::Shown))
            text += line + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

QString DevicesReport::differences(const std::vector<ProgramDifference> &differences)
{
    QString text;
    for (const ProgramDifference &difference : differences)
        text += difference.text() + QLatin1Char('\n');
    // Counts devices, not differences: two differences in device 5 and one in device 7 print three
    // lines and then a total of 2.
    const size_t differing = ProgramComparison::differingDevices(differences).size();
    if (differing == 0)
        return text + QStringLiteral("Todos los dispositivos tienen exactamente sus registros.\n");
    return text
         + (differing == 1 ? QStringLiteral("1 dispositivo difiere del texto.\n")
                           : QStringLiteral("%1 dispositivos difieren del texto.\n").arg(differing));
}

QByteArray DevicesReport::json(const QString &network, Ending ending, const std::map<int, VirtualDeviceState> &states,
                               const std::vector<ProgramDifference> *differences)
{
    QStringList devices;
    for (const auto &[device, state] : states)
        devices.append(deviceJson(network, device, state));
    QString json = QStringLiteral("{\"network\": ") + quoted(network) + QStringLiteral(", \"ended\": \"")
                 + QLatin1String(endingName(ending)) + QStringLiteral("\", \"devices\": [")
                 + devices.join(QStringLiteral(", ")) + QLatin1Char(']');
    // A null pointer leaves both keys out, so a reader can tell that nothing was compared from an
    // empty list, which gives matches as true.
    if (differences) {
        QStringList each;
        for (const ProgramDifference &difference : *differences)
            each.append(differenceJson(difference));
        json += QStringLiteral(", \"matches\": ") + QLatin1String(differences->empty() ? "true" : "false")
              + QStringLiteral(", \"differences\": [") + each.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return (json + QStringLiteral("}\n")).toUtf8();
}

// Expects ascending IDs without repeats, since only a neighbour exactly one higher extends a run.
QString DevicesReport::idList(const std::vector<int> &ids)
{
    QStringList parts;
    for (size_t at = 0; at < ids.size();) {
        size_t end = at;
        while (end + 1 < ids.size() && ids[end + 1] == ids[end] + 1)
            ++end;
        // Three in a row or more are shortened, two are not: 5,7,8,9 gives 5, 7-9, and 5,6 stays
        // 5, 6.
        if (end - at >= 2) {
            parts.append(QStringLiteral("%1-%2").arg(ids[at]).arg(ids[end]));
        } else {
            for (size_t each = at; each <= end; ++each)
                parts.append(QString::number(ids[each]));
        }
        at = end + 1;
    }
    return parts.join(QStringLiteral(", "));
}
