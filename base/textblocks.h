// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks of a text as an editor holds them: the one place that knows where a block ends.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

// A block ends at LF, CR or CR LF and at nothing else: it is a line as text editors and the
// language server protocol count lines. A text with n breaks has n + 1 blocks, the last one
// perhaps empty. The lines that the verification pass counts are another matter: more
// characters end them, so one block may hold several (language/LineWalker).
class TextBlocks
{
public:
    enum class Terminator : unsigned char { None, LF, CR, CRLF };

    static bool isBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
    static QLatin1String text(Terminator terminator);

    // Calls visit(QStringView block, Terminator) for every block in order, the block's text
    // without its terminator; the last block, after the last break, ends with last.
    template <typename Visit>
    static void forEach(QStringView text, Visit visit, Terminator last = Terminator::None)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!isBreak(c))
                continue;
            Terminator terminator = c == QLatin1Char('\n') ? Terminator::LF : Terminator::CR;
            const qsizetype end = i;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                terminator = Terminator::CRLF;
                ++i;
            }
            visit(text.mid(start, end - start), terminator);
            start = i + 1;
        }
        visit(text.mid(start), last);
    }

    // The text with every break written as LF, as a QTextDocument holds it.
    static QString withLineFeeds(const QString &text);
};
