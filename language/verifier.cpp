// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass: rule text in, send table, receive table and key list out.
#include "language/verifier.h"

#include "language/linewalker.h"
#include "language/verificationpass.h"

VerificationResult Verifier::verify(QStringView text)
{
    VerificationPass pass;
    LineWalker::forEach(text, [&pass](const LineWalker::Line &line) { return pass.add(line); });
    return pass.finish();
}
