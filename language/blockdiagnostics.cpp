// SPDX-License-Identifier: GPL-3.0-or-later
// The errors and routing warnings of one block, each on the part of its line it is about.
#include "language/blockdiagnostics.h"

#include "language/blockfacts.h"
#include "language/faulttable.h"
#include "language/fixhint.h"
#include "language/receiverule.h"
#include "language/rulelikeline.h"

Diagnostic BlockDiagnostics::error(QStringView line, const RuleLine &rule, int number, int block, int offset)
{
    Diagnostic diagnostic;
    diagnostic.severity = Diagnostic::Severity::Error;
    diagnostic.code = FaultTable::code(rule.fault.kind);
    diagnostic.range = {{block, offset + rule.fault.start}, {block, offset + rule.fault.start + rule.fault.length}};
    diagnostic.line = number;
    diagnostic.message = FaultTable::sentence(rule.fault.kind, number, line);
    LineHint hint = FixHint::of(line, rule);
    diagnostic.hint = std::move(hint.text);
    diagnostic.fixes = std::move(hint.fixes);
    for (TextFix &fix : diagnostic.fixes)
        fix.start += offset;
    return diagnostic;
}

Diagnostic BlockDiagnostics::warning(QStringView line, const RoutingCheck::Warning &warning, int number, int block,
                                     int offset)
{
    Diagnostic diagnostic;
    diagnostic.severity = Diagnostic::Severity::Warning;
    diagnostic.code = FaultTable::warningCode(warning.kind);
    diagnostic.range = {{block, offset}, {block, offset + RuleLine::ruleLength(line)}};
    diagnostic.line = number;
    diagnostic.message = warning.message();
    if (warning.kind == RoutingCheck::Warning::Kind::RuleLike) {
        // On the sign that stands for an arrow, and how to write the arrow.
        const RuleLikeLine::Sign sign = RuleLikeLine::find(line);
        diagnostic.range = {{block, offset + sign.start}, {block, offset + sign.start + sign.length}};
        const QString arrow = QLatin1String(sign.arrow());
        const QString written = line.mid(sign.start, sign.length).toString();
        diagnostic.hint = QStringLiteral("Escriba «%1» en lugar de «%2».").arg(arrow, written);
        diagnostic.fixes = {TextFix{offset + sign.start, sign.length, arrow,
                                    QStringLiteral("«%1» en lugar de «%2»").arg(arrow, written)}};
    } else if (warning.kind == RoutingCheck::Warning::Kind::MixedActions) {
        const QStringView action = ReceiveRule::match(line).action;
        const int start = offset + int(action.data() - line.data());
        diagnostic.range = {{block, start}, {block, start + int(action.size())}};
    }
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
