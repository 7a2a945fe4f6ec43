// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's handle on its document model: it feeds the model the edits of the
// editor's document and asks it the editor's questions by block.
#pragma once

#include "language/ruledocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QVector>

class QTextDocument;

// The text lives in the editor's QTextDocument; the model keeps what it learns from the
// exact text (through the stand-ins) and reads a block's text from the document when a
// question needs it. Every edit goes in as the whole blocks it left, so that a keystroke
// costs its own block, never the document.
class ModelHandle : public RuleDocument::TextSource
{
public:
    explicit ModelHandle(QTextDocument *document);
    QTextDocument *document() const { return m_document; }
    const RuleDocument &model() const { return m_model; }

    // A new text, which the document holds now, read from the text given, with its routing
    // warnings: none of its blocks has formats yet.
    void readAll(const QString &exactText);
    // An edit, as QTextDocument::contentsChange tells it: the blocks it left are read again
    // and their formats are stale.
    void edited(int position, int removed, int added);

    // While a new text goes in, the document has blocks the model has not read yet: they
    // have one line each and no errors or warnings until then.
    int lineCountOf(const QTextBlock &block) const;
    int errorsOf(const QTextBlock &block) const;
    // The block's routing warnings as of the last check, their lines counting from 0 within
    // the block.
    const QVector<RoutingCheck::Warning> &warningsOf(const QTextBlock &block) const;

    // Line numbers as the verification pass counts them, from 1.
    int firstLineOf(const QTextBlock &block) const;
    // A cursor at the start of that line; a null cursor when there is no such line.
    QTextCursor cursorAtLine(int lineNumber) const;

    // Works the routing warnings out again, from the model's facts; the formats of the blocks
    // whose warnings changed are stale. Returns how many blocks changed.
    int checkRouting();

    QString blockText(int block) const override;

private:
    bool knows(int block) const { return block >= 0 && block < m_model.blockCount(); }

    QTextDocument *m_document;
    RuleDocument m_model;
};
