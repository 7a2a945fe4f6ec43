// SPDX-License-Identifier: GPL-3.0-or-later
// The device map as a plugin of the window.
#include "app/map/mapplugin.h"

#include "base/timesource.h"

// The plugin's pauses run on the system's time; tests make their panels with a
// MapPanelMaker of their own instead.
MapPlugin::MapPlugin() : m_maker(TimeSource::steady()) {}

MapPanel *MapPlugin::createPanel(MapPanel::Listener *listener, QWidget *parent) const
{
    return m_maker.createPanel(listener, parent);
}
