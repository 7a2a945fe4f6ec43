// SPDX-License-Identifier: GPL-3.0-or-later
// One thing wrong with a document: a line Verificar rejects, or a rule that never meets.
#pragma once

#include "language/textrange.h"

#include <QString>

struct Diagnostic
{
    enum class Severity { Error, Warning };

    Severity severity = Severity::Error;
    TextRange range;  // the part of the line it is about
    int line = 0;     // as the verification pass counts lines, from 1
    QString message;  // an error exactly as Verificar prints it; a warning without "Aviso: "
    QString hint;     // how to mend it, or empty
};
