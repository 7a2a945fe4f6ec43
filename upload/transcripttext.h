// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of an upload's transcript in the console: what each device is sent, what went
// wrong, and the summary at the end.
#pragma once

#include "language/records.h"
#include "upload/devicereport.h"
#include "upload/deviceuploadstate.h"

#include <QString>

#include <functional>
#include <vector>

// Lines end in "\n"; a device block opens with an empty line.
class TranscriptText
{
public:
    // How far a device that was not programmed got: told from the messages that reached it.
    enum class Halfway {
        No,            // it received nothing, or everything
        WithoutCommit, // /initprog and maybe records, but not /commit
        WithCommit,    // everything but /endprog
    };
    static Halfway halfway(const DeviceReport &report) { return fromFlags(report.incomplete, report.committed); }
    static Halfway halfway(const DeviceUploadState &state) { return fromFlags(state.incomplete, state.committed); }

    static QString uploading() { return QStringLiteral("\nSubiendo...\n"); }
    static QString notice(const QString &text) { return QStringLiteral("Aviso: ") + text + QLatin1Char('\n'); }
    static QString deviceHeader(int id, const QString &address);
    // "envía: " or "recibe: " before a whole table or one record. A whole table comes in
    // pieces handed to write in order (see Rendering::writeTable): one device's table alone
    // can be hundreds of megabytes of text.
    using PieceWriter = std::function<void(const QString &)>;
    static void writeSendTable(const SendTable &table, const PieceWriter &write);
    static QString sendRecord(const SendRecord &record);
    static void writeReceiveTable(const ReceiveTable &table, const PieceWriter &write);
    static QString receiveRecord(const ReceiveRecord &record);
    static QString invalidAddress(const QString &address);
    static QString sendFailed(const QString &address, const QString &reason);
    // "Aviso: el dispositivo 5 quedó a medio programar: ..." and what it missed.
    static QString leftIncomplete(int id, Halfway halfway);
    // What a half-programmed device missed: "no recibió /commit ni /endprog".
    static QString missed(Halfway halfway);
    static QString noNetwork();
    // "Reintentando los dispositivos 5, 7.": before the upload of "Reintentar fallidos".
    static QString retrying(const std::vector<int> &devices);
    // Notices of an upload of the changed devices only.
    static QString noRulesAnyMore(int id);
    static QString nothingChanged();
    static QString uploaded() { return QStringLiteral("\nSubido... OK.\n"); }
    static QString uploadedWithErrors() { return QStringLiteral("\nSubido con errores.\n"); }
    static QString uploadCancelled() { return QStringLiteral("\nSubida cancelada.\n"); }
    // A cancel that came while the last device was being programmed.
    static QString uploadCancelledAllProgrammed()
    {
        return QStringLiteral("\nSubida cancelada; todos los dispositivos quedaron programados.\n");
    }

    // The summary before "Subido con errores." or "Subida cancelada.": a heading and one
    // line per device that was not programmed.
    static QString summaryHeading() { return QStringLiteral("\nDispositivos sin programar:\n"); }
    static QString summaryFailed(int id, const QString &address, const QString &reason, Halfway halfway);
    static QString summaryInvalid(int id, const QString &address);
    static QString summaryNotReached(int id, const QString &address, const QString &reason);
    // What each summary line says of its device, after "5 (192.168.1.5): ".
    static QString failedOutcome(const QString &reason, Halfway halfway);
    static QString invalidOutcome();
    static QString notReachedOutcome(const QString &reason);

private:
    static Halfway fromFlags(bool incomplete, bool committed)
    {
        return !incomplete ? Halfway::No : committed ? Halfway::WithCommit : Halfway::WithoutCommit;
    }
};
