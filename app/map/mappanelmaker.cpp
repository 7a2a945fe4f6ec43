// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the map's panels in this process.
#include "app/map/mappanelmaker.h"

#include "app/map/mapdock.h"

MapPanel *MapPanelMaker::createPanel(MapPanel::Listener *listener, QWidget *parent) const
{
    auto *dock = new MapDock(m_time, parent);
    dock->setListener(listener);
    return dock;
}
