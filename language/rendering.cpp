// SPDX-License-Identifier: GPL-3.0-or-later
// Text renderings of records and tables, as the upload transcript shows them.
#include "language/rendering.h"

#include "base/decimal.h"

#include <tuple>

namespace {

// Built as UTF-8 bytes, in place: a table of a million records renders without a string
// per number.
template <typename Record>
void appendRecord(QByteArray &out, const Record &record)
{
    // One append per record: each value takes at most 11 characters and its separator 2.
    char text[2 + 13 * std::tuple_size<typename Record::Values>::value];
    char *at = text;
    *at++ = '[';
    bool first = true;
    for (int value : record.values()) {
        if (!first) {
            *at++ = ',';
            *at++ = ' ';
        }
        first = false;
        at = Decimal::write(at, value);
    }
    *at++ = ']';
    out.append(text, int(at - text));
}

template <typename Records>
void appendTableEntry(QByteArray &out, int device, const Records &records, Rendering::Keys keys)
{
    const bool quoted = keys == Rendering::Keys::Quoted;
    if (quoted)
        out += '"';
    Decimal::append(out, device);
    if (quoted)
        out += '"';
    out += ": [";
    bool first = true;
    for (const auto &record : records) {
        if (!first)
            out += ", ";
        first = false;
        appendRecord(out, record);
    }
    out += ']';
}

void appendRecord(QByteArray &out, const std::vector<int> &numbers)
{
    out += '[';
    bool first = true;
    for (int value : numbers) {
        if (!first)
            out += ", ";
        first = false;
        Decimal::append(out, value);
    }
    out += ']';
}

template <typename Record>
QString renderRecord(const Record &record)
{
    QByteArray out;
    appendRecord(out, record);
    return QString::fromLatin1(out);
}

template <typename Table>
QString renderTable(const Table &table, Rendering::Keys keys)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &entry : table) {
        if (!first)
            out += ", ";
        first = false;
        appendTableEntry(out, entry.first, entry.second, keys);
    }
    out += '}';
    return QString::fromLatin1(out);
}

} // namespace

QString Rendering::record(const SendRecord &record)
{
    return renderRecord(record);
}
QString Rendering::record(const ReceiveRecord &record)
{
    return renderRecord(record);
}
QString Rendering::list(const std::vector<int> &numbers)
{
    return renderRecord(numbers);
}
QString Rendering::table(const SendTable &table, Keys keys)
{
    return renderTable(table, keys);
}
QString Rendering::table(const ReceiveTable &table, Keys keys)
{
    return renderTable(table, keys);
}

void Rendering::appendEntry(QByteArray &out, int device, const std::vector<SendRecord> &records, Keys keys)
{
    appendTableEntry(out, device, records, keys);
}

void Rendering::appendEntry(QByteArray &out, int device, const std::vector<ReceiveRecord> &records, Keys keys)
{
    appendTableEntry(out, device, records, keys);
}
