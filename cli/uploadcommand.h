// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc upload": verifies a document and programs its devices, as "Subir" does in the window.
#pragma once

#include <QStringList>

class UploadCommand
{
public:
    // Returns the exit status: 0 uploaded, 1 rule error, device error, no network or
    // interrupted, 2 unreadable file or wrong usage.
    static int run(const QStringList &arguments);
};
