// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the font configuration (its XML files and the font caches) is about a third of the
// window's start when done where the toolkit first needs it, in the editor's constructor; it
// needs nothing of the display, so it overlaps the connection to it. The library is safe to
// initialise from any thread, and a second initialisation only finds the first one's result.
#include "app/window/fontconfigpreload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigPreload::FontConfigPreload()
{
    try {
        m_reader = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the toolkit reads the configuration itself when it needs it.
    }
}

FontConfigPreload::~FontConfigPreload()
{
    wait();
}

void FontConfigPreload::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}
