// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the system's font configuration on a thread of its own while the application
// connects to the display, so that the first font the window asks for finds it ready.
#pragma once

#include <thread>

class FontConfigPreload
{
public:
    FontConfigPreload();
    ~FontConfigPreload();
    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    // Returns once the configuration is read. Called before the first widget is made, so
    // the toolkit never reads it a second time beside this thread.
    void wait();

private:
    std::thread m_reader;
};
