// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the verification pass puts in the console around an error (FaultTable words the
// errors).
#pragma once

#include <QString>

class ConsoleText
{
public:
    static QString analyzing() { return QStringLiteral("Analizando...\n"); }
    static QString verified() { return QStringLiteral("Verificado... OK.\n"); }
};
