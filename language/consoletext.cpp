// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the verification pass puts in the console, apart from the rule errors of the
// parsers.
#include "language/consoletext.h"

QString ConsoleText::emptyDocument()
{
    return QString::fromUtf8("Error: archivo vacío.");
}
