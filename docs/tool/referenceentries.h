// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a reference page for its errors and warnings, found by code or by message.
#pragma once

#include "docs/tool/markdownpage.h"

#include <QString>
#include <QVector>

// An entry is a "### " heading that starts with its code: "### action-name: Error: la acción
// no es válida. En la línea N "…"". The heading's message is written as the program prints
// it, with N for a line's number, "…" for the quoted line or a text left out, and a word in
// capitals (EMISOR, SENSORES) for what the program fills in.
class ReferenceEntries
{
public:
    struct Entry
    {
        QString code;
        QString message; // the heading after "code: "
        int first = 0;   // the heading's block in the page
        int end = 0;     // the block after the entry's last
    };

    explicit ReferenceEntries(const MarkdownPage &page);

    // "action-name" for an entry's heading, else empty.
    static QString codeOf(const QString &heading);

    const QVector<Entry> &entries() const { return m_entries; }
    const Entry *byCode(const QString &code) const;
    // The entries whose message a pasted text is: the whole console line, the message
    // without its line's number and quoted line, or a warning without "aviso: línea N: ".
    // Several when the same message has several causes.
    QVector<const Entry *> byMessage(const QString &pasted) const;

    // The entry as a terminal shows it: the heading, its paragraphs and lists wrapped at
    // width, its examples indented.
    QString plainText(const Entry &entry, int width = 80) const;

private:
    QVector<Entry> m_entries;
    MarkdownPage m_page;
};
