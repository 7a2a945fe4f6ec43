// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a text in a document from a cursor, going round to the start when it runs out.
#include "textsearch.h"

QTextCursor TextSearch::findWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                     bool backward)
{
    if (text.isEmpty())
        return QTextCursor();
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = document->find(text, from, flags);
    if (found.isNull()) {
        QTextCursor end(const_cast<QTextDocument *>(document));
        if (backward)
            end.movePosition(QTextCursor::End);
        found = document->find(text, end, flags);
    }
    return found;
}
