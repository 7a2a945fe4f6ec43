// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a document's text exact through a QTextDocument, which turns PARAGRAPH SEPARATOR,
// U+FDD0 and U+FDD1 into paragraph breaks of its own.
#include "standins.h"

#include <QSet>

const ushort StandIns::m_real[StandIns::kinds] = {0x2029, 0xfdd0, 0xfdd1};

QString StandIns::hide(const QString &text)
{
    for (QChar &standIn : m_standIn)
        standIn = QChar();
    m_count = 0;
    bool needed[kinds] = {};
    bool any = false;
    for (QChar c : text) {
        for (int kind = 0; kind < kinds; ++kind) {
            if (c.unicode() == m_real[kind])
                any = needed[kind] = true;
        }
    }
    if (!any)
        return text;
    // Private-use characters the text does not hold, from the start of the area.
    QSet<ushort> used;
    for (QChar c : text) {
        if (c.unicode() >= 0xe000 && c.unicode() <= 0xf8ff)
            used.insert(c.unicode());
    }
    ushort next = 0xe000;
    for (int kind = 0; kind < kinds; ++kind) {
        if (!needed[kind])
            continue;
        while (used.contains(next))
            ++next;
        m_standIn[kind] = QChar(next++);
        ++m_count;
    }
    QString hidden = text;
    for (QChar &c : hidden) {
        for (int kind = 0; kind < kinds; ++kind) {
            if (c.unicode() == m_real[kind])
                c = m_standIn[kind];
        }
    }
    return hidden;
}

QString StandIns::hideInserted(const QString &text) const
{
    QString hidden = text;
    for (QChar &c : hidden) {
        // Kinds 1 and 2: the noncharacters that are never paragraph breaks.
        for (int kind = 1; kind < kinds; ++kind) {
            if (c.unicode() == m_real[kind] && !m_standIn[kind].isNull())
                c = m_standIn[kind];
        }
    }
    return hidden;
}

QString StandIns::reveal(QString text) const
{
    if (m_count == 0)
        return text;
    for (QChar &c : text) {
        for (int kind = 0; kind < kinds; ++kind) {
            if (!m_standIn[kind].isNull() && c == m_standIn[kind])
                c = QChar(m_real[kind]);
        }
    }
    return text;
}
