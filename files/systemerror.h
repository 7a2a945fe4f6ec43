// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason for a failed call, worded in Spanish like the rest of the program.
#pragma once

#include <QString>

class SystemError
{
public:
    // "no queda espacio en el dispositivo" for ENOSPC; the C library's own text, with the
    // number, for a code without a Spanish wording here.
    static QString describe(int code);
};
