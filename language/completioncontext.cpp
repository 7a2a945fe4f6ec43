// SPDX-License-Identifier: GPL-3.0-or-later
// Which words fit where the cursor stands in a rule being typed.
#include "completioncontext.h"

#include "nametables.h"

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

CompletionContext::Kind CompletionContext::at(QStringView textBeforeCursor, int *prefixLength)
{
    qsizetype start = textBeforeCursor.size();
    while (start > 0 && isWordCharacter(textBeforeCursor[start - 1]))
        --start;
    *prefixLength = int(textBeforeCursor.size() - start);
    const QStringView before = textBeforeCursor.left(start);
    if (before.endsWith(QLatin1Char('@')))
        return Kind::Action;
    if (before.endsWith(QLatin1String("->")) || before.endsWith(QLatin1String("<-")))
        return Kind::Sensor;
    if (before.endsWith(QLatin1Char(','))) {
        // Only in the sensor list of a send rule: after "->" and before any ":".
        const qsizetype arrow = before.lastIndexOf(QLatin1String("->"));
        if (arrow >= 0 && !before.mid(arrow).contains(QLatin1Char(':')))
            return Kind::Sensor;
    }
    return Kind::None;
}

QStringList CompletionContext::words(Kind kind)
{
    if (kind == Kind::Sensor)
        return NameTables::sensors();
    if (kind == Kind::None)
        return {};
    QStringList actions = NameTables::spanishActions();
    for (const QString &word : NameTables::englishActions()) {
        if (!actions.contains(word))
            actions.append(word);
    }
    return actions;
}
