// SPDX-License-Identifier: GPL-3.0-or-later
// What context help (F1) at a place in the text is about: the name under it, or the error or
// warning of its line.
#include "language/helptopic.h"

#include "language/nametables.h"
#include "language/rulehover.h"

namespace {

bool isWordCharacter(QChar c)
{
    // The limit to ASCII comes first because isLetterOrNumber also accepts accented letters; with
    // it, "á" ends a word.
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

bool isName(QStringView word)
{
    return NameTables::sensorIndex(word) >= 0 || NameTables::actionCode(word) >= 0;
}

} // namespace

QStringView HelpTopic::wordAt(QStringView text, int column)
{
    // The column is clamped to the text, so one past the end starts at the end. In "5->t1:7"
    // column 5 is the ":", start moves back to 3, end stays at 5 and the word is "t1".
    int start = qBound(0, column, int(text.size()));
    int end = start;
    while (start > 0 && isWordCharacter(text.at(start - 1)))
        --start;
    while (end < text.size() && isWordCharacter(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

QString HelpTopic::at(QStringView text, int block, int column, int firstLine,
                      const QVector<RoutingCheck::Warning> &warnings)
{
    const Hover hover = RuleHover::at(text, block, column, firstLine, warnings);
    const Diagnostic *first = hover.diagnostics.isEmpty() ? nullptr : &hover.diagnostics.first();
    // Both ends count, so a cursor just behind the faulty part still gets the error.
    if (first && first->severity == Diagnostic::Severity::Error && first->range.start.column <= column
        && column <= first->range.end.column)
        return QString::fromLatin1(first->code);
    const QStringView word = wordAt(text, column);
    if (!word.isEmpty() && isName(word))
        return word.toString();
    // What is left is a warning, or an error elsewhere in the line.
    return first ? QString::fromLatin1(first->code) : QString();
}
