// SPDX-License-Identifier: GPL-3.0-or-later
// The verification pass fed one line at a time, so that a text can be verified while it is
// being read.
#pragma once

#include "linewalker.h"
#include "ruleline.h"
#include "verificationresult.h"

#include <set>

class VerificationPass
{
public:
    // Reads the line and takes its records; false at the first error, after which no further
    // line may be added.
    bool add(const LineWalker::Line &line);
    // The same with the line already read.
    bool add(int number, const RuleLine &rule);
    // The result once every line is in; a text without lines is an empty document.
    VerificationResult finish();

private:
    VerificationResult m_result;
    int m_lines = 0;
};
