// SPDX-License-Identifier: GPL-3.0-or-later
// Text renderings of records and tables, as the upload transcript shows them.
#pragma once

#include "language/records.h"

#include <QByteArray>
#include <QString>

#include <functional>

class Rendering
{
public:
    // "envía: " and "recibe: ", before a device's records in the transcript and on the map.
    static QString sendLabel() { return QString::fromUtf8("envía: "); }
    static QString receiveLabel() { return QStringLiteral("recibe: "); }
    // "[0, 129, 7, 7, 9, 12, 0, 0]"
    static QString record(const SendRecord &record);
    static QString record(const ReceiveRecord &record);
    static QString list(const std::vector<int> &numbers);
    // "{7: [[0, 5, 5, 10, 100]], 9: [[7, 5, 10, 255, 255]]}", in ascending device ID;
    // with quoted keys ({"7": ...}) it is the JSON form of the same table.
    enum class Keys { Plain, Quoted };
    static QString table(const SendTable &table, Keys keys = Keys::Plain);
    static QString table(const ReceiveTable &table, Keys keys = Keys::Plain);
    // The same text as table(), in UTF-8 pieces of about pieceBytes handed to write in order,
    // so that a table of millions of records is never held whole as text (one device's table
    // of a 64 MiB document renders to some 220 MB).
    static constexpr int pieceBytes = 65536;
    using PieceWriter = std::function<void(const QByteArray &)>;
    static void writeTable(const SendTable &table, Keys keys, const PieceWriter &write);
    static void writeTable(const ReceiveTable &table, Keys keys, const PieceWriter &write);
    // One device's records as a list, "[[0, 5, 5, 10, 100], [7, 5, 10, 255, 255]]", in the
    // same pieces.
    static void writeList(const std::vector<SendRecord> &records, const PieceWriter &write);
    static void writeList(const std::vector<ReceiveRecord> &records, const PieceWriter &write);
};
