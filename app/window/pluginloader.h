// SPDX-License-Identifier: GPL-3.0-or-later
// Loads one of the window's plugins (the map, printing) the first time it is needed.
#pragma once

#include <QString>

class QObject;

class PluginLoader
{
public:
    // The plugin at fromProgram, relative to this program's folder: loaded at the first call
    // and kept for the life of the process; null, with the reason, when it cannot be loaded.
    static QObject *instance(const QString &fromProgram, QString *error);
    // Where that plugin lies: in the same place relative to this program's own file as when
    // installed, whatever the environment or the current folder say. Empty when this
    // program cannot tell its own file.
    static QString path(const QString &fromProgram);
};
