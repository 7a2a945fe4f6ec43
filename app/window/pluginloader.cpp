// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the window's plugins from beside the program's own file.
#include "app/window/pluginloader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPluginLoader>

#include <climits>
#include <unistd.h>

QObject *PluginLoader::instance(const QString &fromProgram, QString *error)
{
    // Never unloaded, nor destroyed at exit: the window keeps what it made of them to the end.
    static auto *loaders = new QHash<QString, QPluginLoader *>;
    const QString file = path(fromProgram);
    if (file.isEmpty()) {
        *error = QStringLiteral("no se sabe dónde está el programa");
        return nullptr;
    }
    QPluginLoader *&loader = (*loaders)[file];
    if (!loader)
        loader = new QPluginLoader(file);
    QObject *loaded = loader->instance();
    if (!loaded)
        *error = loader->errorString();
    return loaded;
}

QString PluginLoader::path(const QString &fromProgram)
{
    // This program's own file, not what argv[0] or PATH say it is.
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == ssize_t(sizeof self))
        return QString();
    QByteArray folder(self, int(length));
    folder.truncate(folder.lastIndexOf('/') + 1);
    return QDir::cleanPath(QFile::decodeName(folder) + fromProgram);
}
