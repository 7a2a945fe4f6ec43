// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window that helps with another goes on the screen: beside it, never over it.
#include "app/window/sideplacement.h"

#include <QtGlobal>

SidePlacement::Frames SidePlacement::beside(const QRect &screen, const QRect &owner, int minimumWidth,
                                            int preferredWidth, int ownerMinimumWidth)
{
    const int height = qMin(owner.height(), screen.height());
    const int top = qBound(screen.top(), owner.top(), screen.bottom() + 1 - height);
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    Frames frames{owner, QRect()};
    if (roomRight >= minimumWidth) {
        frames.side = QRect(owner.right() + 1, top, qMin(preferredWidth, roomRight), height);
    } else if (roomLeft >= minimumWidth) {
        const int width = qMin(preferredWidth, roomLeft);
        frames.side = QRect(owner.left() - width, top, width, height);
    } else {
        // The owner keeps its place as far as it can, narrows only as much as it must and
        // keeps at least half the screen: it holds the editor.
        const int width = qMin(preferredWidth, screen.width() - qMax(ownerMinimumWidth, screen.width() / 2));
        const int ownerWidth = qMin(owner.width(), screen.width() - width);
        const int ownerLeft = qBound(screen.left(), owner.left(), screen.right() + 1 - width - ownerWidth);
        frames.owner = QRect(ownerLeft, owner.top(), ownerWidth, owner.height());
        frames.side = QRect(frames.owner.right() + 1, top, width, height);
    }
    return frames;
}
