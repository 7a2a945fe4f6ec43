// SPDX-License-Identifier: GPL-3.0-or-later
// A device's transcript text that is written but not yet let out, whole tables as marks.
#pragma once

#include "language/verificationresult.h"
#include "upload/transcripttext.h"

#include <QString>

#include <vector>

// A whole table is kept as a mark and rendered only when the text is let out, in pieces: a
// device whose text waits for the devices before it holds no copy of the tables.
class PendingText
{
public:
    void add(const QString &text);
    void addWholeSendTable();
    void addWholeReceiveTable();
    bool isEmpty() const { return m_pieces.empty(); }

    // Empties it, then hands its text to write in order, the tables rendered from verified.
    // What write adds to it meanwhile stays for the next call.
    void letOut(const VerificationResult &verified, const TranscriptText::PieceWriter &write);

private:
    struct Piece
    {
        enum class Kind { Text, WholeSendTable, WholeReceiveTable };

        Kind kind = Kind::Text;
        QString text;
    };

    std::vector<Piece> m_pieces;
};
