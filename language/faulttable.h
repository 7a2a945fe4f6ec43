// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of rule error with its code and the sentence the console prints for it.
#pragma once

#include "language/routingcheck.h"
#include "language/rulefault.h"

#include <QString>
#include <QStringView>

class FaultTable
{
public:
    struct Entry
    {
        RuleFault::Kind kind;
        // A short name that never changes, the same in every output that gives one
        // (qcfc check --json, the language server).
        const char *code;
        // The fixed head of the console sentence; the line number and the quoted line follow
        // unless carriesLine is false.
        const char *sentence;
        bool carriesLine;
    };

    // Every kind but None, in the order of RuleFault::Kind.
    static const Entry *begin();
    static const Entry *end();
    static const Entry &of(RuleFault::Kind kind);
    static const char *code(RuleFault::Kind kind) { return of(kind).code; }

    // The console sentence of a fault on line, whose number counts from 1: "Error: ...",
    // the number, a blank and the line in double quotes; the range count names the line's
    // sender instead, the empty document nothing. Empty for no fault.
    static QString sentence(RuleFault::Kind kind, int lineNumber, QStringView line);

    // Every kind of warning with its code, a short name like an error's that never changes.
    // A new kind of warning gets its row here.
    struct WarningEntry
    {
        RoutingCheck::Warning::Kind kind;
        const char *code;
    };
    static const WarningEntry *warningsBegin();
    static const WarningEntry *warningsEnd();
    static const char *warningCode(RoutingCheck::Warning::Kind kind);
};
