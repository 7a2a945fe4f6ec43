// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the device map's plugin.
#include "app/window/mappluginloader.h"

#include "app/map/mappanel.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>

#include <climits>
#include <unistd.h>

const MapPanelFactory *MapPluginLoader::factory(QString *error)
{
    static QPluginLoader *loader = nullptr;
    static const MapPanelFactory *loaded = nullptr;
    if (loaded)
        return loaded;
    const QString file = path();
    if (file.isEmpty()) {
        *error = QStringLiteral("no se sabe dónde está el programa");
        return nullptr;
    }
    if (!loader)
        loader = new QPluginLoader(file);
    loaded = qobject_cast<MapPanelFactory *>(loader->instance());
    if (!loaded)
        *error = loader->errorString();
    return loaded;
}

QString MapPluginLoader::path()
{
    // This program's own file, not what argv[0] or PATH say it is.
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == ssize_t(sizeof self))
        return QString();
    QByteArray folder(self, int(length));
    folder.truncate(folder.lastIndexOf('/') + 1);
    return QDir::cleanPath(QFile::decodeName(folder) + QString::fromLatin1(QUIMBELO_MAP_PLUGIN));
}
