// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON form of a verification result, with device IDs in ascending numeric order.
#include "jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

QString quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

template <typename Record>
QString numbers(const Record &record)
{
    QStringList items;
    for (int value : record)
        items.append(QString::number(value));
    return QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']');
}

template <typename Table>
QString table(const Table &table)
{
    QStringList entries;
    for (const auto &entry : table) {
        QStringList records;
        for (const auto &record : entry.second)
            records.append(numbers(record));
        entries.append(QLatin1Char('"') + QString::number(entry.first) + QLatin1String("\": [")
                       + records.join(QLatin1String(", ")) + QLatin1Char(']'));
    }
    return QLatin1Char('{') + entries.join(QLatin1String(", ")) + QLatin1Char('}');
}

} // namespace

QByteArray JsonWriter::result(const VerificationResult &result)
{
    QString json;
    if (result.error) {
        json = QLatin1String("{\"ok\": false, \"error\": ") + quoted(result.message) + QLatin1Char('}');
    } else {
        json = QLatin1String("{\"ok\": true, \"send\": ") + table(result.send)
            + QLatin1String(", \"receive\": ") + table(result.receive)
            + QLatin1String(", \"keys\": ") + numbers(result.keylist) + QLatin1Char('}');
    }
    return json.toUtf8() + '\n';
}
