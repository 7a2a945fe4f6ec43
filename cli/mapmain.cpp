// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc-map: "qcfc map", started by qcfc with qcfc's own arguments.
#include "base/filename.h"
#include "cli/commandline.h"
#include "cli/interruptwatch.h"
#include "cli/mapcommand.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // qcfc held the interrupts back across the exec; they arrive here from now on.
    InterruptWatch::install();
    CommandLine::prepareOutput();
    // Fonts need a GUI application, which needs no display for it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CommandLine::prepareApplication();
    return CommandLine::exitStatus(MapCommand::run(FileName::arguments(argc, argv)));
}
