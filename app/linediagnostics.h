// SPDX-License-Identifier: GPL-3.0-or-later
// What the highlighter found on one block of the editor: the error Verificar would print,
// and routing warnings. Kept on the block for the hover text.
#pragma once

#include <QStringList>
#include <QTextBlockUserData>

class LineDiagnostics : public QTextBlockUserData
{
public:
    QStringList errors;
    QStringList warnings;
};
