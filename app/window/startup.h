// SPDX-License-Identifier: GPL-3.0-or-later
// How the program sets up the application object, shared by the program and its start-up probe.
#pragma once

class QApplication;

class Startup
{
public:
    // Before the application object exists.
    static void prepareEnvironment();
    // Names, desktop id and the toolkit's Spanish texts.
    static void configure(QApplication &app);
};
