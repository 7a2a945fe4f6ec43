// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc map" runs the map's own program, qcfc-map: only it loads the graphics libraries and
// Graphviz, which would otherwise add 8 MiB and 12 ms to every qcfc run.
#pragma once

#include <QByteArray>

class MapProgram
{
public:
    // Replaces this process with the map's program, handing it the same arguments. Returns
    // only when that program cannot be started, after saying why: usageError.
    static int replaceProcess(char *argv[]);

    // The map's program lies where it is installed relative to qcfc, in the build folder too.
    static QByteArray path();
};
