// SPDX-License-Identifier: GPL-3.0-or-later
// The stamp a block of the rule editor keeps of the formats its layout holds.
#pragma once

#include <QTextBlock>

// A block's user state is the stamp of its layout's formats: the generation of the colours
// (new with every palette, font or drawing change), and whether Qt draws the block (odd) or
// the editor does (even). -1 marks formats that no longer show the block's text or warnings.
namespace FormatStamp {

inline int of(int generation, bool drawnByQt)
{
    return generation * 2 + (drawnByQt ? 1 : 0);
}

inline bool forQt(int stamp)
{
    return stamp % 2 != 0;
}

inline void markStale(QTextBlock &block)
{
    block.setUserState(-1);
}

} // namespace FormatStamp
