// SPDX-License-Identifier: GPL-3.0-or-later
// The example installations the program carries (examples/*.qcf, compiled in).
#pragma once

#include <QString>
#include <QStringList>

class ExampleDocuments
{
public:
    // File names in order: "01-dos-dispositivos.qcf", ...
    static QStringList names();
    // The example's text exactly as the file holds it; empty for an unknown name.
    static QString text(const QString &name);
    // What its first comment calls it, up to the ":": "Dos dispositivos".
    static QString title(const QString &name);
};
