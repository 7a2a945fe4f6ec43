// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON forms of qcfc's results, with device IDs in ascending numeric order.
#include "cli/jsonwriter.h"

#include "base/jsonstring.h"
#include "language/faulttable.h"
#include "language/rendering.h"
#include "upload/deviceaddress.h"

namespace {

QString quoted(const QString &text)
{
    return QString::fromUtf8(JsonString::quoted(text));
}

const char *outcomeName(UploadSequence::Outcome outcome)
{
    switch (outcome) {
    case UploadSequence::Outcome::Uploaded:
        return "uploaded";
    case UploadSequence::Outcome::DeviceErrors:
        return "errors";
    case UploadSequence::Outcome::Cancelled:
        return "cancelled";
    case UploadSequence::Outcome::NoNetwork:
        return "no-network";
    }
    return "";
}

// A device's "state". Its messages all left: "sent", since nothing comes back from a device.
const char *stateName(DeviceState state)
{
    switch (state) {
    case DeviceState::Programmed:
        return "sent";
    case DeviceState::Failed:
        return "failed";
    case DeviceState::InvalidAddress:
        return "invalid-address";
    case DeviceState::NotReached:
    case DeviceState::Waiting:
    case DeviceState::Programming:
        return "not-reached";
    }
    return "";
}

// The device's "outcome" is what its "state" was called before: "ok" for "sent", the other
// names the same. Kept for this release, so that scripts reading it go on working.
const char *outcomeName(DeviceState state)
{
    return state == DeviceState::Programmed ? "ok" : stateName(state);
}

QString device(const DeviceReport &report)
{
    QString json = QStringLiteral("{\"id\": %1, \"address\": %2, \"messages\": %3, \"state\": \"%4\", "
                                  "\"outcome\": \"%5\"")
                       .arg(report.id)
                       .arg(quoted(report.address))
                       .arg(report.messagesSent)
                       .arg(QLatin1String(stateName(report.state)), QLatin1String(outcomeName(report.state)));
    if (report.state == DeviceState::InvalidAddress)
        json += QStringLiteral(", \"reason\": ") + quoted(DeviceAddress::invalid());
    else if (report.state != DeviceState::Programmed)
        json += QStringLiteral(", \"reason\": ") + quoted(report.reason);
    // Which of the two closing messages a half-programmed device got.
    if (report.incomplete)
        json += QStringLiteral(", \"incomplete\": true, \"commit\": %1, \"endprog\": false")
                    .arg(QLatin1String(report.committed ? "true" : "false"));
    return json + QLatin1Char('}');
}

} // namespace

void JsonWriter::writeResult(const VerificationResult &result, const std::function<void(const QByteArray &)> &write)
{
    if (result.error) {
        QString json = QLatin1String("{\"ok\": false, \"error\": ") + quoted(result.message);
        if (result.errorLine > 0)
            json += QStringLiteral(", \"line\": %1, \"column\": %2").arg(result.errorLine).arg(result.errorColumn);
        json += QStringLiteral(", \"code\": ") + quoted(QString::fromLatin1(FaultTable::code(result.fault.kind)));
        if (!result.hint.isEmpty())
            json += QStringLiteral(", \"hint\": ") + quoted(result.hint);
        if (const TextFix *fix = result.fix())
            json += QStringLiteral(", \"fix\": {\"column\": %1, \"length\": %2, \"text\": %3}")
                        .arg(result.fixColumn)
                        .arg(result.fixLength)
                        .arg(quoted(fix->text));
        write((json + QStringLiteral("}\n")).toUtf8());
        return;
    }
    write("{\"ok\": true, \"send\": ");
    Rendering::writeTable(result.send, Rendering::Keys::Quoted, write);
    write(", \"receive\": ");
    Rendering::writeTable(result.receive, Rendering::Keys::Quoted, write);
    write((QLatin1String(", \"keys\": ") + Rendering::list(result.keylist) + QStringLiteral("}\n")).toUtf8());
}

QByteArray JsonWriter::result(const VerificationResult &result)
{
    QByteArray json;
    writeResult(result, [&json](const QByteArray &piece) { json += piece; });
    return json;
}

void JsonWriter::writeUpload(UploadSequence::Outcome outcome, const QString &network,
                             const std::vector<DeviceReport> &devices, const DatagramLog *datagrams,
                             const std::function<void(const QByteArray &)> &write)
{
    QStringList entries;
    for (const DeviceReport &report : devices)
        entries.append(device(report));
    const QString json = QStringLiteral("{\"ok\": %1, \"outcome\": \"%2\", \"network\": %3, \"devices\": [%4]")
                             .arg(QLatin1String(outcome == UploadSequence::Outcome::Uploaded ? "true" : "false"),
                                  QLatin1String(outcomeName(outcome)),
                                  network.isEmpty() ? QStringLiteral("null") : quoted(network),
                                  entries.join(QStringLiteral(", ")));
    write(json.toUtf8());
    if (datagrams) {
        QByteArray piece = ", \"datagrams\": [";
        bool first = true;
        datagrams->forEachLine([&](const QByteArray &line) {
            if (!first)
                piece += ", ";
            first = false;
            piece += JsonString::quoted(QString::fromUtf8(line));
            if (piece.size() >= Rendering::pieceBytes) {
                write(piece);
                piece.resize(0);
            }
        });
        write(piece + ']');
    }
    write("}\n");
}

QByteArray JsonWriter::upload(UploadSequence::Outcome outcome, const QString &network,
                              const std::vector<DeviceReport> &devices, const DatagramLog *datagrams)
{
    QByteArray json;
    writeUpload(outcome, network, devices, datagrams, [&json](const QByteArray &piece) { json += piece; });
    return json;
}
