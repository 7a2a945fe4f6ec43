// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the device map's plugin.
#include "app/window/mappluginloader.h"

#include "app/map/mappanel.h"
#include "app/window/pluginloader.h"

// Both methods hand the same macro to PluginLoader, so path() names the very file that factory()
// loads.
const MapPanelFactory *MapPluginLoader::factory(QString *error)
{
    return PluginLoader::load<MapPanelFactory>(QString::fromLatin1(QUIMBELO_MAP_PLUGIN), error);
}

QString MapPluginLoader::path()
{
    return PluginLoader::path(QString::fromLatin1(QUIMBELO_MAP_PLUGIN));
}
