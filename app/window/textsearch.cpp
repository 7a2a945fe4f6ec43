// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a text in a document from a cursor, going round to the start when it runs out.
#include "app/window/textsearch.h"

#include "app/editor/standins.h"

QTextCursor TextSearch::findWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                     bool backward)
{
    return findWrapping(document, text, from, backward, Accept());
}

QTextCursor TextSearch::findExactWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                          bool backward)
{
    // QTextDocument::find() finds the characters shown; a match stands when the characters
    // under it are the ones sought, compared as find() compares them.
    return findWrapping(document, StandIns::shown(text), from, backward, [&text](const QTextCursor &found) {
        QString exact = StandIns::exactText(found);
        exact.replace(QChar::Nbsp, QLatin1Char(' '));
        return exact.compare(text, Qt::CaseInsensitive) == 0;
    });
}

QTextCursor TextSearch::findWrapping(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                     bool backward, const Accept &accept)
{
    if (text.isEmpty())
        return QTextCursor();
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = findAccepted(document, text, from, flags, accept);
    if (found.isNull()) {
        QTextCursor end(const_cast<QTextDocument *>(document));
        if (backward)
            end.movePosition(QTextCursor::End);
        found = findAccepted(document, text, end, flags, accept);
    }
    return found;
}

// Each match refused moves the search one character on, so it ends.
QTextCursor TextSearch::findAccepted(const QTextDocument *document, const QString &text, const QTextCursor &from,
                                     QTextDocument::FindFlags flags, const Accept &accept)
{
    QTextCursor found = document->find(text, from, flags);
    while (!found.isNull() && accept && !accept(found)) {
        const int next = flags & QTextDocument::FindBackward ? found.selectionStart() : found.selectionStart() + 1;
        found = document->find(text, next, flags);
    }
    return found;
}
