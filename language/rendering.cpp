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

// The pieces are cut between records, once a piece holds pieceBytes; the buffer is reserved
// once and refilled. Appends "[record, record, …]" to out, handing full pieces to write.
template <typename Records>
void writeListIn(QByteArray &out, const Records &records, const Rendering::PieceWriter &write)
{
    out += '[';
    bool first = true;
    for (const auto &record : records) {
        if (!first)
            out += ", ";
        first = false;
        appendRecord(out, record);
        if (out.size() >= Rendering::pieceBytes) {
            write(out);
            out.resize(0); // keeps the reserved room
        }
    }
    out += ']';
}

QByteArray pieceBuffer()
{
    QByteArray out;
    out.reserve(Rendering::pieceBytes + 256);
    return out;
}

template <typename Table>
void writeTableIn(const Table &table, Rendering::Keys keys, const Rendering::PieceWriter &write)
{
    const bool quoted = keys == Rendering::Keys::Quoted;
    QByteArray out = pieceBuffer();
    out += '{';
    bool firstEntry = true;
    for (const auto &entry : table) {
        if (!firstEntry)
            out += ", ";
        firstEntry = false;
        if (quoted)
            out += '"';
        Decimal::append(out, entry.first);
        if (quoted)
            out += '"';
        out += ": ";
        writeListIn(out, entry.second, write);
    }
    out += '}';
    write(out);
}

template <typename Records>
void writeListAlone(const Records &records, const Rendering::PieceWriter &write)
{
    QByteArray out = pieceBuffer();
    writeListIn(out, records, write);
    write(out);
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
    QString text;
    writeTableIn(table, keys, [&text](const QByteArray &piece) { text += QLatin1String(piece); });
    return text;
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

void Rendering::writeTable(const SendTable &table, Keys keys, const PieceWriter &write)
{
    writeTableIn(table, keys, write);
}

void Rendering::writeTable(const ReceiveTable &table, Keys keys, const PieceWriter &write)
{
    writeTableIn(table, keys, write);
}

void Rendering::writeList(const std::vector<SendRecord> &records, const PieceWriter &write)
{
    writeListAlone(records, write);
}

void Rendering::writeList(const std::vector<ReceiveRecord> &records, const PieceWriter &write)
{
    writeListAlone(records, write);
}
