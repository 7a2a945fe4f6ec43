// SPDX-License-Identifier: GPL-3.0-or-later
// Which words fit where the cursor stands in a rule being typed.
#include "language/completioncontext.h"

#include "language/asciinumber.h"
#include "language/nametables.h"
#include "language/textlines.h"

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// "5->" or "5<-" at the start of the line: the arrow's position, or -1.
qsizetype ruleArrow(QStringView line, QLatin1String arrow)
{
    const int digits = AsciiNumber::leadingDigits(line);
    return digits >= 1 && digits <= 3 && line.mid(digits).startsWith(arrow) ? digits : -1;
}

CompletionContext::Kind deviceOrNone(QStringView prefix)
{
    for (QChar c : prefix) {
        if (!AsciiNumber::isDigit(c))
            return CompletionContext::Kind::None;
    }
    return CompletionContext::Kind::Device;
}

} // namespace

CompletionContext::Kind CompletionContext::at(QStringView textBeforeCursor, int *prefixLength)
{
    qsizetype start = textBeforeCursor.size();
    while (start > 0 && isWordCharacter(textBeforeCursor[start - 1]))
        --start;
    *prefixLength = int(textBeforeCursor.size() - start);
    const QStringView before = textBeforeCursor.left(start);
    const QStringView prefix = textBeforeCursor.mid(start);
    if (before.isEmpty())
        return deviceOrNone(prefix);
    if (before.endsWith(QLatin1Char('@')))
        return Kind::Action;
    if (before.endsWith(QLatin1String("->")) || before.endsWith(QLatin1String("<-")))
        return Kind::Sensor;
    const qsizetype sendArrow = ruleArrow(before, QLatin1String("->"));
    // The sensor list of a send rule: after "->" and before any ":".
    const bool inSensors = sendArrow >= 0 && TextLines::indexOf(before.mid(sendArrow), QLatin1Char(':')) < 0;
    if (before.endsWith(QLatin1Char(',')))
        return inSensors ? Kind::Sensor : sendArrow >= 0 ? deviceOrNone(prefix) : Kind::None;
    // Destinations after ":", a range's end after "-"; a receive rule's sender after ":".
    if (sendArrow >= 0 && !inSensors && (before.endsWith(QLatin1Char(':')) || before.endsWith(QLatin1Char('-'))))
        return deviceOrNone(prefix);
    if (ruleArrow(before, QLatin1String("<-")) >= 0 && before.endsWith(QLatin1Char(':'))
        && TextLines::indexOf(before, QLatin1Char('@')) < 0)
        return deviceOrNone(prefix);
    return Kind::None;
}

QStringList CompletionContext::words(Kind kind)
{
    if (kind == Kind::Sensor)
        return NameTables::sensors();
    if (kind != Kind::Action)
        return {};
    QStringList actions = NameTables::spanishActions();
    for (const QString &word : NameTables::englishActions()) {
        if (!actions.contains(word))
            actions.append(word);
    }
    return actions;
}
