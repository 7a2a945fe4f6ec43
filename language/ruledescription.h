// SPDX-License-Identifier: GPL-3.0-or-later
// What a valid rule compiles to, in words and numbers, for the editor's hover text.
#pragma once

#include "language/ruleline.h"

#include <QString>

class RuleDescription
{
public:
    // "envía t1, ax (máscara 129) a 7 y 9–12" for 5->t1,ax:7,9-12;
    // "recibe t1 de 5 → Vol (código 5), mapeo 10–100" for 7<-t1:5@Vol[10,100].
    // Empty for a line that holds no valid rule.
    // rule is the reading of line.
    static QString describe(QStringView line, const RuleLine &rule);
};
