// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a rule text as the verification pass counts them: the one place that knows
// where a line starts and ends.
#pragma once

#include "language/textlines.h"

#include <QString>
#include <QStringView>

#include <functional>

// Lines end at LF, CR, CR LF, VT, FF, FS, GS, RS, NEL, LINE SEPARATOR and PARAGRAPH
// SEPARATOR; a terminator at the very end starts no further line, and an empty text has no
// line at all.
class LineWalker
{
public:
    struct Line
    {
        int number = 0;         // counting from 1
        qsizetype offset = 0;   // of the line's first character in the whole text
        QStringView text;       // without its terminator
        QStringView terminator; // one character, or CR LF; empty for a last line without one
    };
    using Visit = std::function<bool(const Line &)>;

    // Calls visit(const Line &) for every line of text in order; visit returns false to stop.
    template <typename VisitLine>
    static void forEach(QStringView text, VisitLine visit, int firstNumber = 1, qsizetype firstOffset = 0)
    {
        const QChar *begin = text.data();
        const QChar *end = begin + text.size();
        const QChar *start = begin;
        Line line;
        line.number = firstNumber;
        for (const QChar *p = begin; p < end; ++p) {
            if (!TextLines::isBreak(*p))
                continue;
            const QChar *terminatorEnd = p + 1;
            if (*p == QLatin1Char('\r') && terminatorEnd < end && *terminatorEnd == QLatin1Char('\n'))
                ++terminatorEnd;
            line.offset = firstOffset + (start - begin);
            line.text = QStringView(start, p - start);
            line.terminator = QStringView(p, terminatorEnd - p);
            if (!visit(static_cast<const Line &>(line)))
                return;
            ++line.number;
            p = terminatorEnd - 1;
            start = terminatorEnd;
        }
        if (start < end) {
            line.offset = firstOffset + (start - begin);
            line.text = QStringView(start, end - start);
            line.terminator = QStringView();
            visit(static_cast<const Line &>(line));
        }
    }

    // The lines of one block of an editor (base/TextBlocks), given without the block's own
    // terminator: as forEach, and then the line that terminator ends, which is empty when the
    // block is empty or ends with a break. Every block thus holds at least one line.
    template <typename VisitLine>
    static void forEachInBlock(QStringView text, VisitLine visit, int firstNumber = 1, qsizetype firstOffset = 0)
    {
        bool goOn = true;
        int next = firstNumber;
        bool broken = true; // the text so far ends with a break, or is empty
        forEach(
            text,
            [&](const Line &line) {
                next = line.number + 1;
                broken = !line.terminator.isEmpty();
                goOn = visit(line);
                return goOn;
            },
            firstNumber, firstOffset);
        if (!goOn || !broken)
            return;
        Line last;
        last.number = next;
        last.offset = firstOffset + text.size();
        last.text = text.mid(text.size());
        visit(static_cast<const Line &>(last));
    }

    // Where the line that holds position starts, and where it ends (at its terminator, or
    // the text's end).
    static qsizetype lineStart(QStringView text, qsizetype position)
    {
        while (position > 0 && !TextLines::isBreak(text[position - 1]))
            --position;
        return position;
    }
    static qsizetype lineEnd(QStringView text, qsizetype position)
    {
        while (position < text.size() && !TextLines::isBreak(text[position]))
            ++position;
        return position;
    }

    // The same for a text that arrives in pieces, such as a file being read: feed() the
    // pieces in order, then finish(). Lines within one piece are handed over in place.
    explicit LineWalker(Visit visit) : m_visit(std::move(visit)) {}
    // False once visit has asked to stop.
    bool feed(QStringView piece);
    void finish();

    int lines() const { return m_number - 1; }

private:
    bool deliver(QStringView text, QStringView terminator, qsizetype length);

    Visit m_visit;
    QString m_partial; // the start of a line that goes on in the next piece
    int m_number = 1;
    qsizetype m_offset = 0;
    bool m_stopped = false;
};
