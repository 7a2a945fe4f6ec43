// SPDX-License-Identifier: GPL-3.0-or-later
// A page of the language reference, read from the small part of Markdown its pages use.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The pages use headings (#, ##, ###), paragraphs, lists ("- " and "1. "), fenced code blocks
// with an info string, pipe tables, and inline `code`, **bold**, *italic* and [links](url).
// A whole-line comment "<!-- key: value -->" either tags the next block (keys "names" and
// "man") or sets a field of the page (any other key). Nothing else is Markdown here: the pages are
// written within this part, and a test holds them to it.
class MarkdownPage
{
public:
    struct Span
    {
        enum class Kind { Text, Code, Bold, Italic, Link };
        Kind kind = Kind::Text;
        QString text;
        QString url; // Link only
    };
    using Spans = QVector<Span>;

    struct Block
    {
        enum class Kind { Heading, Paragraph, List, OrderedList, Code, Table };
        Kind kind = Kind::Paragraph;
        int level = 0;               // Heading: 1 to 4
        int start = 1;               // OrderedList: the number of its first item
        QStringList lines;           // Heading, Paragraph: its text; List: one entry per item; Code: the lines
        QString info;                // Code: the info string after the opening fence
        QVector<QStringList> rows;   // Table: the header row first, then the body rows
        QMap<QString, QString> tags; // from "<!-- names: ... -->" and "<!-- man: ... -->" lines just before it
        int sourceLine = 0;          // where the block starts in the page, counting from 1

        // Code: the block's lines as one text, each line ending in "\n".
        QString text() const;
    };

    static MarkdownPage parse(const QString &markdown);
    static Spans spans(const QString &text);
    // The text without its markup.
    static QString plain(const QString &text);

    QVector<Block> blocks;
    QMap<QString, QString> fields;
    // Lines this reader could not place: unclosed fences, malformed tables. Empty for a good page.
    QStringList problems;
};
