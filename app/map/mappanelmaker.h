// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the map's panels in this process: what the map's plugin hands the window, and what
// tests and benchmarks use in its place to reach into the map.
#pragma once

#include "app/map/mappanel.h"

class TimeSource;

class MapPanelMaker : public MapPanelFactory
{
public:
    // The panels' pauses run on time, which must outlive the maker.
    explicit MapPanelMaker(const TimeSource &time) : m_time(time) {}

    MapPanel *createPanel(MapPanel::Listener *listener, QWidget *parent) const override;

private:
    const TimeSource &m_time;
};
