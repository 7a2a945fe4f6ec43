// SPDX-License-Identifier: GPL-3.0-or-later
// Places in a document as the language services name them: a block and a column in it.
#pragma once

// block counts the document's blocks from 0 (lines ended by LF, CR or CR LF, as editors
// count them); column counts the block's characters from 0, as QString indexes them (UTF-16
// code units: a character outside the first plane takes two).
struct TextPosition
{
    int block = 0;
    int column = 0;

    bool operator==(const TextPosition &other) const { return block == other.block && column == other.column; }
    bool operator<(const TextPosition &other) const
    {
        return block < other.block || (block == other.block && column < other.column);
    }
};

struct TextRange
{
    TextPosition start;
    TextPosition end;

    bool operator==(const TextRange &other) const { return start == other.start && end == other.end; }
};
