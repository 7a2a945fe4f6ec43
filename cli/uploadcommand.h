// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc upload": verifies a document and programs its devices, as "Subir" does in the window.
#pragma once

#include "cli/commandline.h"

#include <QStringList>

class UploadCommand
{
public:
    static constexpr int deviceErrors = 3;
    static constexpr int noNetwork = 4;
    static constexpr int interrupted = CommandLine::interrupted;

    // arguments start with the program name followed by "upload". Returns the exit status:
    // 0 uploaded, 1 rule error, 2 unreadable file, wrong usage or failed output, 3 at least
    // one device not programmed, 4 no local network, 130 interrupted.
    static int run(const QStringList &arguments);
};
