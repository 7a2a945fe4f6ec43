// SPDX-License-Identifier: GPL-3.0-or-later
// The rule editor's handle on its document model: it feeds the model the edits of the
// editor's document and asks it the editor's questions by block.
#include "app/editor/modelhandle.h"

#include "app/editor/formatstamp.h"
#include "app/editor/standins.h"
#include "language/linewalker.h"

#include <QTextDocument>

ModelHandle::ModelHandle(QTextDocument *document) : m_document(document), m_model(this) {}

QString ModelHandle::blockText(int block) const
{
    return StandIns::exactText(m_document->findBlockByNumber(block));
}

int ModelHandle::lineCountOf(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    return knows(number) ? m_model.facts(number).lines() : 1;
}

int ModelHandle::errorsOf(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    return knows(number) ? m_model.facts(number).errors() : 0;
}

const QVector<RoutingCheck::Warning> &ModelHandle::warningsOf(const QTextBlock &block) const
{
    static const QVector<RoutingCheck::Warning> none;
    const int number = block.blockNumber();
    return knows(number) ? m_model.checkedWarningsOf(number) : none;
}

int ModelHandle::firstLineOf(const QTextBlock &block) const
{
    const int number = block.blockNumber();
    return knows(number) ? m_model.firstLineOf(number) : number + 1;
}

void ModelHandle::readAll(const QString &exactText)
{
    m_model.setText(exactText);
    m_model.checkRouting();
}

// The edit spans, in the document as it is now, from position to position + added: the
// blocks from the one holding the first to the one holding the last are new, and they take
// the place of as many blocks, less what the document gained.
void ModelHandle::edited(int position, int, int added)
{
    const int end = qMin(position + added, m_document->characterCount() - 1);
    QTextBlock first = m_document->findBlock(position);
    const QTextBlock last = m_document->findBlock(end);
    const int newBlocks = last.blockNumber() - first.blockNumber() + 1;
    const int oldBlocks = newBlocks - (m_document->blockCount() - m_model.blockCount());
    QTextCursor stretch(m_document);
    stretch.setPosition(first.position());
    stretch.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    if (oldBlocks < 1) {
        // Not an edit Qt tells of: read the whole text again rather than guess.
        m_model.setText(StandIns::exactText(m_document));
    } else {
        m_model.replaceBlocks(first.blockNumber(), oldBlocks, StandIns::exactText(stretch));
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        FormatStamp::markStale(block);
        if (block == last)
            break;
    }
}

int ModelHandle::checkRouting()
{
    const QVector<int> changed = m_model.checkRouting();
    // Far apart, each is found on its own; many, in one walk.
    const bool walk = changed.size() > m_model.blockCount() / 64;
    QTextBlock block;
    int at = -1; // the number of block
    for (int number : changed) {
        if (walk && block.isValid()) {
            for (; at < number; ++at)
                block = block.next();
        } else {
            block = m_document->findBlockByNumber(number);
            at = number;
        }
        FormatStamp::markStale(block);
    }
    return int(changed.size());
}

QTextCursor ModelHandle::cursorAtLine(int lineNumber) const
{
    const QTextBlock block = m_document->findBlockByNumber(m_model.blockOfLine(lineNumber));
    if (!block.isValid())
        return QTextCursor();
    // The block's end when the line is none of its own.
    int position = block.position() + block.length() - 1;
    LineWalker::forEachInBlock(
        StandIns::exactText(block),
        [&](const LineWalker::Line &line) {
            if (line.number == lineNumber)
                position = block.position() + int(line.offset);
            return line.number < lineNumber;
        },
        firstLineOf(block));
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    return cursor;
}
