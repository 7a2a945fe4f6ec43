// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON form of a verification result, with device IDs in ascending numeric order.
#include "jsonwriter.h"

#include "rendering.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QByteArray JsonWriter::result(const VerificationResult &result)
{
    QString json;
    if (result.error) {
        json = QLatin1String("{\"ok\": false, \"error\": ") + quoted(result.message) + QLatin1Char('}');
    } else {
        json = QLatin1String("{\"ok\": true, \"send\": ") + Rendering::table(result.send, Rendering::Keys::Quoted)
            + QLatin1String(", \"receive\": ") + Rendering::table(result.receive, Rendering::Keys::Quoted)
            + QLatin1String(", \"keys\": ") + Rendering::list(result.keylist) + QLatin1Char('}');
    }
    return json.toUtf8() + '\n';
}
