// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window that helps with another goes on the screen: beside it, never over it.
#pragma once

#include <QRect>

class SidePlacement
{
public:
    // Frames on the screen's available area, window frames included.
    struct Frames
    {
        QRect owner; // the owner's frame, moved or narrowed when the screen had no room beside it
        QRect side;  // the frame of the window beside it
    };

    // Right of the owner when the screen has room there for minimumWidth, else left of it;
    // with room on neither side the owner gives up the right part of the screen, keeping at
    // least half of it and ownerMinimumWidth. The side window is at most preferredWidth wide, as tall as the
    // owner and level with its top, within the screen.
    static Frames beside(const QRect &screen, const QRect &owner, int minimumWidth, int preferredWidth,
                         int ownerMinimumWidth);
};
