// SPDX-License-Identifier: GPL-3.0-or-later
// What one verification pass hands on: the tables to upload, or the first error.
#pragma once

#include "language/records.h"
#include "language/rulefault.h"
#include "language/textfix.h"

#include <QString>
#include <QVector>
#include <vector>

struct VerificationResult
{
    bool error = false;
    SendTable send;
    ReceiveTable receive;
    std::vector<int> keylist; // every device with records of its own, ascending; empty on error

    QString console;   // "Analizando...\n" and then the error line or "Verificado... OK.\n"
    QString message;   // the error line alone, without its line break
    int errorLine = 0; // line of the error counting from 1; 0 for an empty document
    // The error's kind (FaultTable gives its code) and the part of its line it is about, in
    // UTF-16 code units from the line's start.
    RuleFault fault;
    // Where that part starts in characters (code points), counting from 1; 0 for an empty
    // document.
    int errorColumn = 0;
    QString hint; // how to mend the error
    // The edits the hint names, in UTF-16 code units from the start of the error's line; one
    // when the fix is clear.
    QVector<TextFix> fixes;
    // The clear fix's part in characters (code points), its column counting from 1 as
    // errorColumn does; 0 without one clear fix.
    int fixColumn = 0;
    int fixLength = 0;

    // The one clear fix, or null.
    const TextFix *fix() const { return fixes.size() == 1 ? &fixes.front() : nullptr; }
};
