// SPDX-License-Identifier: GPL-3.0-or-later
// Refuses to write an output over the rules it is made from: one slip of Tab completion
// (`qcfc map -o reglas.qcf reglas.qcf`) must not replace a user's rules with a picture.
#pragma once

#include <QString>

class OutputGuard
{
public:
    // True when both paths lead to one existing file, whatever the names: the same path, a
    // symbolic link to it, another hard link (same device and inode), a path through "..".
    static bool sameFile(const QString &a, const QString &b);
    // Why output may not be written when input is the rules being read, or an empty string.
    // The reason goes after the name of the output: "…: es el mismo archivo que …".
    static QString problem(const QString &output, const QString &input);
    // The same for an output already open (standard output or error, which the shell opened
    // with `>>` or `1<>`): only a regular file can be the rules; a terminal or /dev/null,
    // which many share, never is.
    static QString problem(int output, const QString &input);
};
