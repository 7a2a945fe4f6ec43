// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass: rule text in, send table, receive table and key list out.
#pragma once

#include "language/verificationresult.h"

#include <QStringView>

// A pure function of the text: it reads no file and touches no window. Only the first
// error is reported; the console text is exactly what the window's console shows.
class Verifier
{
public:
    static VerificationResult verify(QStringView text);
};
