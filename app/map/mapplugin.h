// SPDX-License-Identifier: GPL-3.0-or-later
// The device map as a plugin of the window, loaded the first time the map is shown.
#pragma once

#include "app/map/mappanel.h"
#include "app/map/mappanelmaker.h"

#include <QObject>

class MapPlugin : public QObject, public MapPanelFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MapPanelFactory_iid)
    Q_INTERFACES(MapPanelFactory)

public:
    MapPlugin();
    MapPanel *createPanel(MapPanel::Listener *listener, QWidget *parent) const override;

private:
    MapPanelMaker m_maker;
};
