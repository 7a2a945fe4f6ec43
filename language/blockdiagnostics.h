// SPDX-License-Identifier: GPL-3.0-or-later
// The errors and routing warnings of one block, each on the part of its line it is about.
#pragma once

#include "language/diagnostic.h"
#include "language/routingcheck.h"

#include <QStringView>
#include <QVector>

class BlockDiagnostics
{
public:
    // text is the block's exact text, block its number and firstLine the number of its first
    // line; warnings are the block's, their lines counting from 0 within the block. In line
    // order; a wrong line has its error, a rule that never meets its warnings.
    static QVector<Diagnostic> of(QStringView text, int block, int firstLine,
                                  const QVector<RoutingCheck::Warning> &warnings);

    // The diagnostic of a line Verificar rejects: rule is the reading of line, whose number is
    // number and which starts at offset in its block.
    static Diagnostic error(QStringView line, const RuleLine &rule, int number, int block, int offset);
    // The diagnostic of a warning on a line starting at offset in its block.
    static Diagnostic warning(QStringView line, const RoutingCheck::Warning &warning, int number, int block,
                              int offset);
};
