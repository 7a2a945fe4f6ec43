// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a document's text exact through a QTextDocument, which turns PARAGRAPH SEPARATOR,
// U+FDD0 and U+FDD1 into paragraph breaks of its own.
#include "app/editor/standins.h"

#include "base/textblocks.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

const int standInObject = QTextFormat::UserObject + 0x5349;
const int standsForProperty = QTextFormat::UserProperty + 0x5349;

QTextCharFormat standInFormat(QChar c)
{
    QTextCharFormat format;
    format.setObjectType(standInObject);
    format.setProperty(standsForProperty, int(c.unicode()));
    return format;
}

bool showsStandIn(QChar c)
{
    return ushort(c.unicode() - 0xe000) <= 2;
}

// Puts into text, the document's characters from position offset on, the characters its
// stand-ins stand for. Only the blocks holding a character that a stand-in shows are looked
// into, and callers first make sure text holds one: reading text without stand-ins costs
// hardly more than reading it.
void reveal(const QTextDocument *document, QString &text, int offset)
{
    const int end = offset + int(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (!showsStandIn(text.at(i)))
            continue;
        const QTextBlock block = document->findBlock(offset + i);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != standInObject)
                continue;
            const QChar real(ushort(format.intProperty(standsForProperty)));
            const int to = qMin(end, fragment.position() + fragment.length());
            for (int position = qMax(offset, fragment.position()); position < to; ++position)
                text[position - offset] = real;
        }
        i = block.position() + block.length() - 1 - offset;
    }
}

// A stretch of the document's text from position offset on, exact: between blocks the
// document has its own paragraph separators, and a real one of the text is a stand-in there.
QString exactStretch(const QTextDocument *document, QString text, int offset)
{
    bool standIns = false;
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator)
            c = QLatin1Char('\n');
        standIns = standIns || showsStandIn(c);
    }
    if (standIns)
        reveal(document, text, offset);
    return text;
}

} // namespace

bool StandIns::needsStandIn(QChar c)
{
    return c == QChar::ParagraphSeparator || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1;
}

bool StandIns::needStandIns(QStringView text)
{
    // One vectorised search for each: most texts hold none.
    return text.contains(QChar::ParagraphSeparator) || text.contains(QChar(0xfdd0)) || text.contains(QChar(0xfdd1));
}

QChar StandIns::standInFor(QChar c)
{
    return QChar(c == QChar::ParagraphSeparator ? 0xe000 : c.unicode() == 0xfdd0 ? 0xe001 : 0xe002);
}

void StandIns::insert(QTextCursor &cursor, const QString &text)
{
    const QString exact = TextBlocks::withLineFeeds(text);
    cursor.beginEditBlock();
    if (exact.isEmpty())
        cursor.removeSelectedText();
    // Runs of ordinary characters, each followed by one stand-in.
    const QTextCharFormat plain;
    int run = 0;
    for (int i = 0; i < exact.size(); ++i) {
        if (!needsStandIn(exact.at(i)))
            continue;
        if (i > run)
            cursor.insertText(exact.mid(run, i - run), plain);
        cursor.insertText(QString(standInFor(exact.at(i))), standInFormat(exact.at(i)));
        run = i + 1;
    }
    if (run < exact.size())
        cursor.insertText(run == 0 ? exact : exact.mid(run), plain);
    cursor.endEditBlock();
}

void StandIns::fill(QTextDocument *document, const QString &text)
{
    const bool undoing = document->isUndoRedoEnabled();
    const bool modified = document->isModified();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    insert(cursor, text);
    document->setUndoRedoEnabled(undoing);
    document->setModified(modified);
}

QString StandIns::exactText(const QTextBlock &block)
{
    QString text = block.text();
    if (std::any_of(text.cbegin(), text.cend(), showsStandIn))
        reveal(block.document(), text, block.position());
    return text;
}

QString StandIns::exactText(const QTextCursor &selection)
{
    return exactStretch(selection.document(), selection.selectedText(), selection.selectionStart());
}

QString StandIns::exactText(const QTextDocument *document)
{
    return exactStretch(document, document->toRawText(), 0);
}

QString StandIns::shown(QString text)
{
    for (QChar &c : text) {
        if (needsStandIn(c))
            c = standInFor(c);
    }
    return text;
}
