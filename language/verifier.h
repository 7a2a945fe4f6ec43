// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass: rule text in, send table, receive table and key list out.
#pragma once

#include "verificationresult.h"

#include <QString>

// A pure function of the text: it reads no file and touches no window. Only the first
// error is reported; the console text is exactly what the window's console shows.
class Verifier
{
public:
    static VerificationResult verify(QStringView text);

    // The message Verificar would print for this one line, or an empty string when the
    // line is accepted or ignored. Rules do not depend on each other, so this is exact.
    static QString checkLine(QStringView line, int lineNumber);
};
