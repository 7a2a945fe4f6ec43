// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc devices": virtual devices on this computer that take an upload and say what each
// one now holds.
#pragma once

#include "cli/commandline.h"

#include <QStringList>

class DevicesCommand
{
public:
    static constexpr int differs = 1;
    static constexpr int cannotListen = 3;

    // arguments start with the program name followed by "devices". Returns the exit status:
    // 0 every device holds exactly its records (without --expect: listening ended), 1 one
    // differs, 2 wrong usage, an unreadable file or one that does not verify, 3 an address
    // that cannot be listened on, 130 interrupted (after saying what every device holds).
    static int run(const QStringList &arguments);
};
