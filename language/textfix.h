// SPDX-License-Identifier: GPL-3.0-or-later
// One edit that mends a rule line: a part of the line and the text that takes its place.
#pragma once

#include <QString>
#include <QStringView>

struct TextFix
{
    int start = 0;  // in UTF-16 code units from the start of the line, as RuleFault counts
    int length = 0; // the code units it replaces; 0 inserts
    QString text;   // what goes there; empty deletes
    QString label;  // what it does, to follow "Corregir: " (quitar el espacio, «:» en lugar de «：»)

    bool operator==(const TextFix &other) const
    {
        return start == other.start && length == other.length && text == other.text && label == other.label;
    }

    // The edit that turns line into mended: the one part between their first and last
    // differences.
    static TextFix between(QStringView line, QStringView mended, const QString &label);

    // The line with the edit made.
    QString applied(QStringView line) const;
    // "Corregir: " and the label: the name of the edit wherever a user can choose it.
    QString title() const;
};
