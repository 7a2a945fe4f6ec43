// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc map": the map of who sends what to whom, as SVG, PNG or Graphviz's language.
#pragma once

#include <QStringList>

class MapCommand
{
public:
    // arguments start with the program name followed by "map". Returns the exit status:
    // 0 written, 1 rule error, 2 unreadable file, wrong usage or failed output.
    // Needs a QGuiApplication for SVG and PNG (fonts).
    static int run(const QStringList &arguments);
};
