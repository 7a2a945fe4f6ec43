// SPDX-License-Identifier: GPL-3.0-or-later
// A device's transcript text that is written but not yet let out, whole tables as marks.
#include "upload/pendingtext.h"

// Queues text and table marks, then plays them back through a writer in the order they were added.
// Successive texts join into one piece until a mark follows.
void PendingText::add(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_pieces.empty() || m_pieces.back().kind != Piece::Kind::Text)
        m_pieces.push_back(Piece());
    m_pieces.back().text += text;
}

void PendingText::addWholeSendTable()
{
    m_pieces.push_back({Piece::Kind::WholeSendTable, QString()});
}

void PendingText::addWholeReceiveTable()
{
    m_pieces.push_back({Piece::Kind::WholeReceiveTable, QString()});
}

void PendingText::letOut(const VerificationResult &verified, const TranscriptText::PieceWriter &write)
{
    std::vector<Piece> pieces;
    // The queue is taken away before the first write, because write may call add() on this object,
    // and growing the vector being looped over would invalidate the loop.
    pieces.swap(m_pieces);
    for (const Piece &piece : pieces) {
        switch (piece.kind) {
        case Piece::Kind::Text:
            write(piece.text);
            break;
        case Piece::Kind::WholeSendTable:
            TranscriptText::writeSendTable(verified.send, write);
            break;
        case Piece::Kind::WholeReceiveTable:
            TranscriptText::writeReceiveTable(verified.receive, write);
            break;
        }
    }
}
