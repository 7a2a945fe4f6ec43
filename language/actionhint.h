// SPDX-License-Identifier: GPL-3.0-or-later
// The hint for a receive rule's action text that is no action: the action meant, or what
// follows a right action (a mapping in other brackets, text without "#", a stray sign).
#pragma once

#include "language/linehint.h"

#include <QStringView>

class ActionHint
{
public:
    // line is the whole line, action the action text in it, starting at start.
    static LineHint of(QStringView line, int start, QStringView action);
};
