// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc explain": the reference's entry for an error's or a warning's code, or for a message
// pasted from the console.
#pragma once

#include <QStringList>

class ExplainCommand
{
public:
    // arguments start with the program name followed by "explain". Returns the exit status:
    // 0 entry shown, 1 no entry, 2 wrong usage.
    static int run(const QStringList &arguments);
};
