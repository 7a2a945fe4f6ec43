// SPDX-License-Identifier: GPL-3.0-or-later
// The edge between the language server protocol and the language services: positions both
// ways, and the services' answers as the protocol's JSON.
#pragma once

#include "language/deviceuses.h"
#include "language/diagnostic.h"
#include "language/rulecompletion.h"
#include "language/ruledocument.h"
#include "language/rulehover.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// The protocol counts a position's character in UTF-16 code units, and its lines end at LF, CR
// or CR LF: exactly the document's blocks and the columns of their QString. A position is
// taken in and given back here and nowhere else.
class LspConvert
{
public:
    // {"line": n, "character": n}; false when it is not one. A position past the end of its
    // line is the line's end, past the last line the document's end; one inside a character
    // outside the first plane is that character's start.
    static bool toPosition(const QJsonValue &value, const RuleDocument &document, TextPosition *position);
    static bool toRange(const QJsonValue &value, const RuleDocument &document, TextRange *range);
    static QJsonObject fromPosition(const TextPosition &position);
    static QJsonObject fromRange(const TextRange &range);

    // The diagnostics as a JSON array, written straight as UTF-8, for a document may have tens
    // of thousands: errors with severity 1, warnings 2, each with its code; the hint after the
    // message, on a line of its own, since every client shows the message.
    // With a reference page (a URL, encoded), each diagnostic's codeDescription links to its
    // code's entry there.
    static void appendDiagnostics(QByteArray &out, const QVector<Diagnostic> &diagnostics,
                                  const QByteArray &referencePage = QByteArray());
    // A quick fix per fix of each diagnostic, with the diagnostic it mends (as published) and
    // the edit; the one fix of a diagnostic that has only one is preferred.
    static QJsonArray codeActions(const QString &uri, const QVector<Diagnostic> &diagnostics,
                                  const QByteArray &referencePage = QByteArray());
    // Plain text with its range, or null when there is nothing to show.
    static QJsonValue hover(const Hover &hover);
    // A complete list: every word that fits, each replacing the word begun.
    static QJsonObject completion(const Completion &completion);
    // One symbol per device, its rules as children; flat, with the device as container, for
    // a client that cannot take them nested.
    static QJsonArray symbols(const QVector<DeviceSymbol> &devices, bool nested, const QString &uri);
    static QJsonArray locations(const QString &uri, const QVector<TextRange> &ranges);
};
