// SPDX-License-Identifier: GPL-3.0-or-later
// Loads one of the window's plugins (the map, printing) the first time it is needed.
#pragma once

#include <QObject>
#include <QString>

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
    // The plugin's Interface; null, with the reason, when it cannot be loaded or is a plugin
    // of another version.
    template <typename Interface>
    static Interface *load(const QString &fromProgram, QString *error)
    {
        QObject *plugin = instance(fromProgram, error);
        auto *loaded = qobject_cast<Interface *>(plugin);
        if (plugin && !loaded)
            *error = QStringLiteral("el complemento no es el de esta versión");
        return loaded;
    }
};
