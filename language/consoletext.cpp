// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the console shows, apart from the rule errors of the parsers: the verification
// pass, the upload transcript and its summary, and the document messages.
#include "language/consoletext.h"

#include "language/rendering.h"

#include <QStringList>

namespace {

QString summaryLine(int id, const QString &address, const QString &what)
{
    return QStringLiteral("  %1 (%2): %3\n").arg(id).arg(address, what);
}

} // namespace

QString ConsoleText::emptyDocument()
{
    return QString::fromUtf8("Error: archivo vacío.");
}

QString ConsoleText::savedBeforeVerifying()
{
    return QString::fromUtf8("Antes de verificar, las reglas se guardan en un archivo: elija su nombre.");
}

QString ConsoleText::deviceHeader(int id, const QString &address)
{
    return QLatin1Char('\n') + QString::number(id) + QStringLiteral(": ") + address + QLatin1Char('\n');
}

QString ConsoleText::sendTable(const SendTable &table)
{
    return QString::fromUtf8("envía: ") + Rendering::table(table) + QLatin1Char('\n');
}

QString ConsoleText::sendRecord(const SendRecord &record)
{
    return QString::fromUtf8("envía: ") + Rendering::record(record) + QLatin1Char('\n');
}

QString ConsoleText::receiveTable(const ReceiveTable &table)
{
    return QStringLiteral("recibe: ") + Rendering::table(table) + QLatin1Char('\n');
}

QString ConsoleText::receiveRecord(const ReceiveRecord &record)
{
    return QStringLiteral("recibe: ") + Rendering::record(record) + QLatin1Char('\n');
}

QString ConsoleText::invalidAddress(const QString &address)
{
    return QString::fromUtf8("Error: dirección no válida ") + address + QStringLiteral(".\n");
}

QString ConsoleText::sendFailed(const QString &address, const QString &reason)
{
    return QStringLiteral("Error: no se pudo enviar a ") + address + QStringLiteral(": ") + reason
        + QStringLiteral(".\n");
}

QString ConsoleText::leftIncomplete(int id)
{
    return QString::fromUtf8("Aviso: el dispositivo %1 quedó a medio programar: no recibió /commit ni /endprog.\n")
        .arg(id);
}

QString ConsoleText::noNetwork()
{
    return QStringLiteral("Error: no hay una red local seleccionada.\n");
}

QString ConsoleText::retrying(const std::vector<int> &devices)
{
    QStringList ids;
    for (int id : devices)
        ids.append(QString::number(id));
    return QStringLiteral("Reintentando los dispositivos %1.\n").arg(ids.join(QStringLiteral(", ")));
}

QString ConsoleText::noRulesAnyMore(int id)
{
    return QString::fromUtf8("el dispositivo %1 ya no tiene reglas; no se le envía nada").arg(id);
}

QString ConsoleText::nothingChanged()
{
    return QString::fromUtf8("ningún dispositivo ha cambiado desde la última subida; no se envía nada");
}

QString ConsoleText::summaryFailed(int id, const QString &address, const QString &reason, bool incomplete)
{
    return summaryLine(id, address, failedOutcome(reason, incomplete));
}

QString ConsoleText::summaryInvalid(int id, const QString &address)
{
    return summaryLine(id, address, invalidOutcome());
}

QString ConsoleText::summaryNotReached(int id, const QString &address, const QString &reason)
{
    return summaryLine(id, address, notReachedOutcome(reason));
}

QString ConsoleText::failedOutcome(const QString &reason, bool incomplete)
{
    QString what = QString::fromUtf8("falló: ") + reason;
    if (incomplete)
        what += QString::fromUtf8("; quedó a medio programar");
    return what;
}

QString ConsoleText::invalidOutcome()
{
    return QString::fromUtf8("dirección no válida; no se le envió nada");
}

QString ConsoleText::notReachedOutcome(const QString &reason)
{
    return QStringLiteral("no alcanzado: ") + reason;
}

QString ConsoleText::fileLoaded(const QString &fileName)
{
    return QStringLiteral("Archivo ") + fileName + QStringLiteral(" cargado.");
}

QString ConsoleText::savedAs(const QString &fileName)
{
    return QStringLiteral("Archivo guardado como ") + fileName + QLatin1Char('.');
}
