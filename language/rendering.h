// SPDX-License-Identifier: GPL-3.0-or-later
// Text renderings of records and tables, as the upload transcript shows them.
#pragma once

#include "language/records.h"

#include <QByteArray>
#include <QString>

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
    // One entry of a table, "7: [[0, 5, 5, 10, 100]]", appended to UTF-8 text.
    static void appendEntry(QByteArray &out, int device, const std::vector<SendRecord> &records, Keys keys);
    static void appendEntry(QByteArray &out, int device, const std::vector<ReceiveRecord> &records, Keys keys);
};
