// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a text in a document from a cursor, going round to the start when it runs out.
#pragma once

#include <QTextCursor>
#include <QTextDocument>

#include <functional>

class TextSearch
{
public:
    // The next match after from (after its selection, if any), or else the first from the
    // start; before from and else the last, going backward. Case-insensitive, substrings
    // allowed. A null cursor when the text is empty or nowhere.
    static QTextCursor findWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                    bool backward = false);
    // The same in a document holding stand-ins (see StandIns): a match is one of the
    // characters they stand for, never of the characters they show.
    static QTextCursor findExactWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                         bool backward = false);

private:
    using Accept = std::function<bool(const QTextCursor &)>;
    static QTextCursor findWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                    bool backward, const Accept &accept);
    static QTextCursor findAccepted(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                    QTextDocument::FindFlags flags, const Accept &accept);
};
