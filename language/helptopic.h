// SPDX-License-Identifier: GPL-3.0-or-later
// What context help (F1) at a place in the text is about: the name under it, or the error or
// warning of its line.
#pragma once

#include "language/routingcheck.h"

#include <QString>
#include <QStringView>
#include <QVector>

class HelpTopic
{
public:
    // At column of a block (its exact text; block, firstLine and warnings as for
    // BlockDiagnostics::of): the code of the line's error when the column is on the part the
    // error is about; else the sensor or action name the column is on or just after; else the
    // code of the line's error or first warning; else empty, for the reference's top. A code
    // and a name are the anchors of their entries in the reference.
    static QString at(QStringView text, int block, int column, int firstLine,
                      const QVector<RoutingCheck::Warning> &warnings);

    // The word of letters, digits and "_" that column is on or just after; empty when none.
    static QStringView wordAt(QStringView text, int column);
};
