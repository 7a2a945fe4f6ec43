// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc lsp": the language server over standard input and output.
#pragma once

#include <QStringList>

class LspCommand
{
public:
    // arguments start with the program name followed by "lsp". Returns the exit status: 0
    // after "shutdown" and "exit", 1 when the client ends otherwise, 2 on wrong usage.
    static int run(const QStringList &arguments);
};
