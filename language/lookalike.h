// SPDX-License-Identifier: GPL-3.0-or-later
// Characters that look like a character of the rule language, or like nothing at all, and
// are not it: a full-width colon, an en dash, a zero-width space, an Arabic-Indic digit.
#pragma once

#include <QString>
#include <QStringView>

class LookAlike
{
public:
    struct Found
    {
        int start = -1; // in UTF-16 code units from the start of the text; -1: none
        int length = 0; // 1, or 2 for a character outside the first plane
        uint codePoint = 0;
        QString replacement; // what the rule language wants there; empty for an invisible one
    };

    // The first such character of text at or after from.
    static Found next(QStringView text, int from = 0);
    // text with every such character replaced (an invisible one taken out, an odd blank made
    // a plain one).
    static QString mended(QStringView text);
    // "U+FF1A"
    static QString codePointName(uint codePoint);
    // The words for an invisible character or an odd blank (espacio de ancho cero); empty
    // for one that can be shown.
    static QString invisibleName(uint codePoint);
};
