// SPDX-License-Identifier: GPL-3.0-or-later
// What the language knows of one block of a document, kept beside the block so that an edit
// reads again only the blocks it touched.
#pragma once

#include "language/ruleline.h"
#include "language/linewalker.h"

#include <QStringView>
#include <QVector>

// One line as the verification pass counts lines, reduced to what the document needs
// between edits: whether it is wrong, and the rule it holds. Its message is not kept: it
// names the line's number, which changes when lines are added above it.
struct LineFacts
{
    // rule is the reading of line.
    static LineFacts of(const RuleLine &rule, QStringView line);

    // Widest first, so that a million of them take no padding.
    quint16 device = 0;    // the rule's own device: the sender of a send rule, the receiver of a receive rule
    quint16 mask = 0;      // send: the sensor mask
    quint16 from = 0;      // receive: the sending device
    quint8 ranges[6] = {}; // send: the destination pairs (first, last; 0 = none)
    quint8 sensor = 0;     // receive: the sensor's index
    quint8 action = 0;     // receive: the action's code
    bool error = false;
    bool send = false;    // a valid send rule
    bool receive = false; // a valid receive rule
    // What a line gives a warning of by itself (LineWarnings): an ignored line that looks
    // like a rule, or a receive rule's action named in one list only.
    enum class Note : quint8 { None, RuleLike, EnglishAction, SpanishAction };
    Note note = Note::None;
    // Worked out only where the warnings are wanted: Verificar needs none of it.
    static Note noteOf(const RuleLine &rule, QStringView line);
};

// A block is a line as editors and the language server protocol count lines: it ends at LF,
// CR or CR LF. It may hold several lines of the verification pass, parted by VT, FF, FS, GS,
// RS, NEL, LINE SEPARATOR or PARAGRAPH SEPARATOR; an empty block holds one empty line.
class BlockFacts
{
public:
    // text is the block's exact text, without its terminator.
    static BlockFacts read(QStringView text);

    int lines() const { return 1 + int(m_more.size()); }
    int extraLines() const { return int(m_more.size()); }
    int errors() const { return m_errors; }
    // The block's lines, counting from 0.
    const LineFacts &line(int index) const { return index == 0 ? m_first : m_more.at(index - 1); }

    // Calls visit(index, text, offset) for each of the block's lines, in order; offset is where
    // the line starts in the block.
    template <typename Visit>
    static void forEachLine(QStringView text, Visit visit);

private:
    // The pointer first, so that the block's facts take 32 bytes, not 40.
    QVector<LineFacts> m_more;
    LineFacts m_first;
    int m_errors = 0;
};

template <typename Visit>
void BlockFacts::forEachLine(QStringView text, Visit visit)
{
    LineWalker::forEachInBlock(text, [&visit](const LineWalker::Line &line) {
        visit(line.number - 1, line.text, int(line.offset));
        return true;
    });
}
