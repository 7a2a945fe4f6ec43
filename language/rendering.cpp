// SPDX-License-Identifier: GPL-3.0-or-later
// Text renderings of records and tables, as the upload transcript shows them.
#include "rendering.h"

#include <QStringList>

namespace {

template <typename Record>
QString renderRecord(const Record &record)
{
    QStringList numbers;
    for (int value : record)
        numbers.append(QString::number(value));
    return QLatin1Char('[') + numbers.join(QLatin1String(", ")) + QLatin1Char(']');
}

template <typename Table>
QString renderTable(const Table &table, Rendering::Keys keys)
{
    const QString quote = keys == Rendering::Keys::Quoted ? QStringLiteral("\"") : QString();
    QStringList entries;
    for (const auto &entry : table) {
        QStringList records;
        for (const auto &record : entry.second)
            records.append(renderRecord(record));
        entries.append(quote + QString::number(entry.first) + quote + QLatin1String(": [")
                       + records.join(QLatin1String(", ")) + QLatin1Char(']'));
    }
    return QLatin1Char('{') + entries.join(QLatin1String(", ")) + QLatin1Char('}');
}

} // namespace

QString Rendering::record(const SendRecord &record) { return renderRecord(record); }
QString Rendering::record(const ReceiveRecord &record) { return renderRecord(record); }
QString Rendering::list(const std::vector<int> &numbers) { return renderRecord(numbers); }
QString Rendering::table(const SendTable &table, Keys keys) { return renderTable(table, keys); }
QString Rendering::table(const ReceiveTable &table, Keys keys) { return renderTable(table, keys); }
