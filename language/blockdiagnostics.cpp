// SPDX-License-Identifier: GPL-3.0-or-later
// The errors and routing warnings of one block, each on the part of its line it is about.
#include "language/blockdiagnostics.h"

#include "language/blockfacts.h"
#include "language/faulttable.h"
#include "language/fixhint.h"

const char *BlockDiagnostics::warningCode(RoutingCheck::Warning::Kind kind)
{
    switch (kind) {
    case RoutingCheck::Warning::Kind::Unfed:
        return "unfed";
    case RoutingCheck::Warning::Kind::Unheard:
        return "unheard";
    }
    return "";
}

Diagnostic BlockDiagnostics::error(QStringView line, const RuleLine &rule, int number, int block, int offset)
{
    Diagnostic diagnostic;
    diagnostic.severity = Diagnostic::Severity::Error;
    diagnostic.code = FaultTable::code(rule.fault.kind);
    diagnostic.range = {{block, offset + rule.fault.start}, {block, offset + rule.fault.start + rule.fault.length}};
    diagnostic.line = number;
    diagnostic.message = FaultTable::sentence(rule.fault.kind, number, line);
    diagnostic.hint = FixHint::of(line, rule);
    return diagnostic;
}

Diagnostic BlockDiagnostics::warning(QStringView line, const RoutingCheck::Warning &warning, int number, int block,
                                     int offset)
{
    Diagnostic diagnostic;
    diagnostic.severity = Diagnostic::Severity::Warning;
    diagnostic.code = warningCode(warning.kind);
    diagnostic.range = {{block, offset}, {block, offset + RuleLine::ruleLength(line)}};
    diagnostic.line = number;
    diagnostic.message = warning.message();
    return diagnostic;
}

QVector<Diagnostic> BlockDiagnostics::of(QStringView text, int block, int firstLine,
                                         const QVector<RoutingCheck::Warning> &warnings)
{
    QVector<Diagnostic> found;
    BlockFacts::forEachLine(text, [&](int index, QStringView line, int offset) {
        const int number = firstLine + index;
        const RuleLine rule = RuleLine::read(line);
        if (rule.isError()) {
            found.append(error(line, rule, number, block, offset));
            return;
        }
        for (const RoutingCheck::Warning &each : warnings) {
            if (each.line == index)
                found.append(warning(line, each, number, block, offset));
        }
    });
    return found;
}
