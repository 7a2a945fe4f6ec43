// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the device map's plugin, the first time the window shows the map.
#pragma once

#include <QString>

class MapPanelFactory;

class MapPluginLoader
{
public:
    // The map's panels, from the plugin loaded at the first call and kept for the life of
    // the process; null, with the reason, when it cannot be loaded.
    static const MapPanelFactory *factory(QString *error);
    // Where the plugin lies: in the same place relative to this program's own file as when
    // installed, whatever the environment or the current folder say. Empty when this
    // program cannot tell its own file.
    static QString path();
};
