// SPDX-License-Identifier: GPL-3.0-or-later
// What hovering over a line shows: its error and how to mend it, or what its rule compiles to
// and the warnings it has.
#include "language/rulehover.h"

#include "language/blockdiagnostics.h"
#include "language/blockfacts.h"
#include "language/ruledescription.h"

#include <QStringList>

QString Hover::text() const
{
    QStringList lines;
    if (!description.isEmpty())
        lines.append(description);
    for (const Diagnostic &diagnostic : diagnostics)
        lines.append(diagnostic.lines(Diagnostic::Heading::Marked));
    return lines.join(QLatin1Char('\n'));
}

Hover RuleHover::at(QStringView text, int block, int column, int firstLine,
                    const QVector<RoutingCheck::Warning> &warnings, bool showErrors)
{
    Hover hover;
    bool found = false;
    BlockFacts::forEachLine(text, [&](int index, QStringView line, int offset) {
        if (found || column > offset + line.size())
            return;
        found = true;
        const int number = firstLine + index;
        const RuleLine rule = RuleLine::read(line);
        if (rule.isError()) {
            if (showErrors) {
                hover.diagnostics.append(BlockDiagnostics::error(line, rule, number, block, offset));
                hover.range = hover.diagnostics.last().range;
            }
            return;
        }
        hover.description = RuleDescription::describe(line, rule);
        for (const RoutingCheck::Warning &warning : warnings) {
            if (warning.line == index)
                hover.diagnostics.append(BlockDiagnostics::warning(line, warning, number, block, offset));
        }
        if (!hover.isEmpty())
            hover.range = {{block, offset}, {block, offset + int(line.size())}};
    });
    return hover;
}
