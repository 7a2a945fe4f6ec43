// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a rule text as the verification pass counts them: the one place that knows
// where a line starts and ends.
#include "language/linewalker.h"

bool LineWalker::deliver(QStringView text, QStringView terminator, qsizetype length)
{
    Line line;
    line.number = m_number++;
    line.offset = m_offset;
    line.text = text;
    line.terminator = terminator;
    m_offset += length;
    if (!m_visit(line))
        m_stopped = true;
    return !m_stopped;
}

bool LineWalker::feed(QStringView piece)
{
    if (m_stopped)
        return false;
    qsizetype start = 0;
    const qsizetype size = piece.size();
    // A CR that ended the previous piece may be the first half of CR LF.
    if (m_partial.endsWith(QLatin1Char('\r'))) {
        const bool crlf = size > 0 && piece[0] == QLatin1Char('\n');
        m_partial.chop(1);
        const QString text = m_partial;
        m_partial.clear();
        if (!deliver(text, crlf ? QStringView(u"\r\n") : QStringView(u"\r"), text.size() + (crlf ? 2 : 1)))
            return false;
        start = crlf ? 1 : 0;
    }
    for (qsizetype i = start; i < size; ++i) {
        if (!TextLines::isBreak(piece[i]))
            continue;
        // Wait for the next piece to know whether this CR is followed by LF.
        if (piece[i] == QLatin1Char('\r') && i + 1 == size) {
            m_partial.append(piece.mid(start, i + 1 - start));
            return true;
        }
        const qsizetype terminatorLength = piece[i] == QLatin1Char('\r') && piece[i + 1] == QLatin1Char('\n') ? 2 : 1;
        const QStringView terminator = piece.mid(i, terminatorLength);
        bool goOn = true;
        if (m_partial.isEmpty()) {
            goOn = deliver(piece.mid(start, i - start), terminator, i - start + terminatorLength);
        } else {
            m_partial.append(piece.mid(start, i - start));
            const QString text = m_partial;
            m_partial.clear();
            goOn = deliver(text, terminator, text.size() + terminatorLength);
        }
        if (!goOn)
            return false;
        i += terminatorLength - 1;
        start = i + 1;
    }
    m_partial.append(piece.mid(start));
    return true;
}

void LineWalker::finish()
{
    if (m_stopped)
        return;
    if (m_partial.endsWith(QLatin1Char('\r'))) {
        m_partial.chop(1);
        const QString text = m_partial;
        m_partial.clear();
        deliver(text, QStringView(u"\r"), text.size() + 1);
        return;
    }
    if (!m_partial.isEmpty()) {
        const QString text = m_partial;
        m_partial.clear();
        deliver(text, QStringView(), text.size());
    }
}
