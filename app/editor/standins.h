// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a document's text exact through a QTextDocument, which turns PARAGRAPH SEPARATOR,
// U+FDD0 and U+FDD1 into paragraph breaks of its own.
#pragma once

#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// Inside the editor's document each of those characters is held by a stand-in: a
// private-use character whose character format carries an object type of ours and the
// character it stands for. The format, not the character, makes a stand-in, so a real
// private-use character, even the very one a stand-in shows, is only ever itself:
// - Nothing from outside carries the format. Opened files that hold such characters,
//   pastes, drops, input methods, menus and completion go in as plain text through
//   insert(), which gives every character but the stand-ins a plain format. Keys type through QTextCursor::insertText(QString),
//   which takes over the format of the character before the cursor without its object
//   type (Qt's way of keeping typing beside an image from making images); a key that types
//   a character needing a stand-in goes through insert() too.
// - QTextDocument keeps each character's format with it through removal, undo and redo, so
//   an undone deletion brings its stand-ins back as stand-ins, whatever was pasted meanwhile.
// Stand-ins told apart by their characters alone would have to be characters absent from
// the text, chosen again whenever a paste or an undo brings one in, while the removed text
// kept for undoing still held the old ones; a mark on the character needs neither, and the
// three stand-ins can stay the same characters (U+E000, U+E001, U+E002).
// A stand-in takes one UTF-16 unit, like the character it stands for, so positions in the
// document and in the exact text agree. Everything that reads the document's text reads it
// through exactText(): the editor's text as a whole (which saving, verifying, the map and
// printing read), its blocks for colouring, hovering and completing, copying, dragging,
// commenting and finding.
class StandIns
{
public:
    // Whether the document cannot hold c as it is.
    static bool needsStandIn(QChar c);
    static bool needStandIns(QStringView text);
    // The character shown for c, which needs a stand-in.
    static QChar standInFor(QChar c);

    // Puts text in at the cursor, in place of its selection, as one step to undo: LF is a
    // paragraph break, CR LF and a lone CR too (as when a file is opened), and every other
    // character is kept as it is.
    static void insert(QTextCursor &cursor, const QString &text);
    // Fills an empty document with text, without a step to undo and leaving it unmodified.
    static void fill(QTextDocument *document, const QString &text);

    // The exact characters of a block, and of a stretch of a document with its paragraph
    // breaks as LF.
    static QString exactText(const QTextBlock &block);
    static QString exactText(const QTextCursor &selection);
    // The whole document's exact text, its paragraph breaks as LF.
    static QString exactText(const QTextDocument *document);
    // Text as a document holding it shows it: the characters that need a stand-in in their
    // stand-ins' place, unmarked. For a copy that is only shown, and for finding text.
    static QString shown(QString text);
};
