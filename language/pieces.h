// SPDX-License-Identifier: GPL-3.0-or-later
// Walks the pieces of a text between separators without allocating, as split() would give them.
#pragma once

#include <QStringView>

// "a,,b" gives "a", "", "b"; an empty text gives one empty piece.
class Pieces
{
public:
    Pieces(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

    bool atEnd() const { return m_done; }

    QStringView next()
    {
        // Pieces are a few characters long: a plain loop beats a library search here.
        const qsizetype start = m_position;
        while (m_position < m_text.size() && m_text[m_position] != m_separator)
            ++m_position;
        const QStringView piece = m_text.mid(start, m_position - start);
        if (m_position >= m_text.size())
            m_done = true;
        ++m_position;
        return piece;
    }

    static int count(QStringView text, QChar separator)
    {
        int pieces = 1;
        for (QChar c : text)
            pieces += c == separator;
        return pieces;
    }

private:
    QStringView m_text;
    QChar m_separator;
    qsizetype m_position = 0;
    bool m_done = false;
};
