// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc check": verifies a document and prints what the window's console would show.
#pragma once

#include <QStringList>

class CheckCommand
{
public:
    // arguments start with the program name followed by "check". After an error, its hint
    // goes to standard error as "ayuda: ...". Returns the exit status:
    // 0 verified, 1 rule error, 2 unreadable file or wrong usage.
    static int run(const QStringList &arguments);
};
