// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a document's text exact through a QTextDocument, which turns PARAGRAPH SEPARATOR,
// U+FDD0 and U+FDD1 into paragraph breaks of its own.
#pragma once

#include <QString>

// While in the editor, those characters are stood in for by private-use characters that the
// text does not use; everything that reads the editor's text gets the real ones back. A
// stand-in takes one character, like the character it stands for, so positions agree.
class StandIns
{
public:
    // Chooses stand-ins for the characters text needs and returns text with them in place.
    QString hide(const QString &text);
    // The same substitution with the stand-ins already chosen, for pasted text. Paragraph
    // separators stay: in pasted text they are paragraph breaks.
    QString hideInserted(const QString &text) const;
    // The real characters again, position for position.
    QString reveal(QString text) const;

    bool isEmpty() const { return m_count == 0; }

private:
    static constexpr int kinds = 3;
    // The characters that need a stand-in, and their stand-ins (null when not needed).
    static const ushort m_real[kinds];
    QChar m_standIn[kinds];
    int m_count = 0;
};
