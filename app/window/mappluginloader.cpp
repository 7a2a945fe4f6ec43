// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the device map's plugin.
#include "app/window/mappluginloader.h"

#include "app/map/mappanel.h"
#include "app/window/pluginloader.h"

const MapPanelFactory *MapPluginLoader::factory(QString *error)
{
    QObject *plugin = PluginLoader::instance(QString::fromLatin1(QUIMBELO_MAP_PLUGIN), error);
    auto *factory = qobject_cast<MapPanelFactory *>(plugin);
    if (plugin && !factory)
        *error = QStringLiteral("el complemento no es el de esta versión");
    return factory;
}

QString MapPluginLoader::path()
{
    return PluginLoader::path(QString::fromLatin1(QUIMBELO_MAP_PLUGIN));
}
