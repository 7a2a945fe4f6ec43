// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON forms of qcfc's results, with device IDs in ascending numeric order.
#pragma once

#include "upload/datagramlog.h"
#include "upload/devicereport.h"
#include "upload/uploadsequence.h"
#include "language/verificationresult.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

#include <vector>

// QJsonObject orders keys as strings ("10" before "9"); device tables must read in
// numeric order, so the objects are laid out here and JsonString escapes the strings.
class JsonWriter
{
public:
    // {"ok": true, "send": {...}, "receive": {...}, "keys": [...]}, or
    // {"ok": false, "error": "...", "line": n, "column": n, "code": "...", "hint": "...",
    // "fix": {"column": n, "length": n, "text": "..."}} ("line" and "column" absent for an
    // empty document, "hint" when there is one, "fix" when the hint has one clear edit: the
    // part of the error's line it replaces and the new text). Columns count characters (code
    // points) from 1, and the fix's length characters.
    static QByteArray result(const VerificationResult &result);
    // The same in pieces of about 64 KiB, for tables too large to hold twice.
    static void writeResult(const VerificationResult &result, const std::function<void(const QByteArray &)> &write);

    // {"ok": ..., "outcome": "uploaded", "network": "10.0.0.", "devices": [{"id": 5,
    // "address": "10.0.0.5", "messages": 4, "outcome": "ok"}, ...]}, with "reason" on devices
    // that were not programmed, "incomplete": true with "commit" and "endprog" (whether it
    // received each) on those left half-programmed, and "datagrams" when given (a dry run).
    static QByteArray upload(UploadSequence::Outcome outcome, const QString &network,
                             const std::vector<DeviceReport> &devices, const DatagramLog *datagrams);
    // The same in pieces of about 64 KiB: a dry run's datagrams can be hundreds of megabytes.
    static void writeUpload(UploadSequence::Outcome outcome, const QString &network,
                            const std::vector<DeviceReport> &devices, const DatagramLog *datagrams,
                            const std::function<void(const QByteArray &)> &write);
};
