// SPDX-License-Identifier: GPL-3.0-or-later
// What the console says of the document itself: loaded, saved, or to be saved first.
#pragma once

#include <QString>

class DocumentText
{
public:
    static QString fileLoaded(const QString &fileName);
    static QString savedAs(const QString &fileName);
    // While the save dialog of an untitled document is open, before it is verified.
    static QString savedBeforeVerifying();
};
