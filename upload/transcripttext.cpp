// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of an upload's transcript in the console: what each device is sent, what went
// wrong, and the summary at the end.
#include "upload/transcripttext.h"

#include "language/rendering.h"

#include <QStringList>

namespace {

// Shared by the three summary functions, so their lines look alike. It adds the indent and the
// newline; what must bring neither.
QString summaryLine(int id, const QString &address, const QString &what)
{
    return QStringLiteral("  %1 (%2): %3\n").arg(id).arg(address, what);
}

template <typename Table>
void writeTable(const QString &label, const Table &table, const TranscriptText::PieceWriter &write)
{
    write(label);
    // Each byte becomes one character, so a piece may end anywhere without splitting one. Label,
    // pieces and newline must reach write in this order, as they form one text.
    Rendering::writeTable(table, Rendering::Keys::Plain,
                          [&write](const QByteArray &piece) { write(QString::fromLatin1(piece)); });
    write(QStringLiteral("\n"));
}

} // namespace

QString TranscriptText::deviceHeader(int id, const QString &address)
{
    return QLatin1Char('\n') + QString::number(id) + QStringLiteral(": ") + address + QLatin1Char('\n');
}

void TranscriptText::writeSendTable(const SendTable &table, const PieceWriter &write)
{
    writeTable(Rendering::sendLabel(), table, write);
}

QString TranscriptText::sendRecord(const SendRecord &record)
{
    return Rendering::sendLabel() + Rendering::record(record) + QLatin1Char('\n');
}

void TranscriptText::writeReceiveTable(const ReceiveTable &table, const PieceWriter &write)
{
    writeTable(Rendering::receiveLabel(), table, write);
}

QString TranscriptText::receiveRecord(const ReceiveRecord &record)
{
    return Rendering::receiveLabel() + Rendering::record(record) + QLatin1Char('\n');
}

// Also written when the ID is out of range, so the address shown may look well formed.
QString TranscriptText::invalidAddress(const QString &address)
{
    return QString::fromUtf8("Error: dirección no válida ") + address + QStringLiteral(".\n");
}

QString TranscriptText::sendFailed(const QString &address, const QString &reason)
{
    // The full stop is added here, so reason should come without one.
    return QStringLiteral("Error: no se pudo enviar a ") + address + QStringLiteral(": ") + reason
         + QStringLiteral(".\n");
}

// Meant for a device whose report is already marked incomplete: with Halfway::No, missed() is
// empty and the sentence would end in ": .".
QString TranscriptText::leftIncomplete(int id, Halfway halfway)
{
    return QString::fromUtf8("Aviso: el dispositivo %1 quedó a medio programar: %2.\n").arg(id).arg(missed(halfway));
}

QString TranscriptText::missed(Halfway halfway)
{
    switch (halfway) {
    case Halfway::No:
        break;
    case Halfway::WithoutCommit:
        return QString::fromUtf8("no recibió /commit ni /endprog");
    case Halfway::WithCommit:
        return QString::fromUtf8("recibió /commit pero no /endprog");
    }
    return QString();
}

QString TranscriptText::noNetwork()
{
    return QStringLiteral("Error: no hay una red local seleccionada.\n");
}

QString TranscriptText::retrying(const std::vector<int> &devices)
{
    // The IDs keep the order of devices: {5, 7} gives "5, 7".
    QStringList ids;
    for (int id : devices)
        ids.append(QString::number(id));
    return QStringLiteral("Reintentando los dispositivos %1.\n").arg(ids.join(QStringLiteral(", ")));
}

// No "Aviso: " and no newline here: notice() adds both when the text is passed in
// Options::notices.
QString TranscriptText::noRulesAnyMore(int id)
{
    return QString::fromUtf8("el dispositivo %1 ya no tiene reglas; no se le envía nada").arg(id);
}

QString TranscriptText::nothingChanged()
{
    return QString::fromUtf8("ningún dispositivo ha cambiado desde la última subida; no se envía nada");
}

QString TranscriptText::summaryFailed(int id, const QString &address, const QString &reason, Halfway halfway)
{
    return summaryLine(id, address, failedOutcome(reason, halfway));
}

QString TranscriptText::summaryInvalid(int id, const QString &address)
{
    return summaryLine(id, address, invalidOutcome());
}

QString TranscriptText::summaryNotReached(int id, const QString &address, const QString &reason)
{
    return summaryLine(id, address, notReachedOutcome(reason));
}

QString TranscriptText::failedOutcome(const QString &reason, Halfway halfway)
{
    // For the reason "subida interrumpida", No gives "falló: subida interrumpida", WithoutCommit
    // adds "; quedó a medio programar", and WithCommit adds ": recibió /commit pero no /endprog"
    // after that.
    QString what = QString::fromUtf8("falló: ") + reason;
    if (halfway != Halfway::No)
        what += QString::fromUtf8("; quedó a medio programar");
    // Half-programmed alone means without /commit; a device that got it is said to have.
    if (halfway == Halfway::WithCommit)
        what += QStringLiteral(": ") + missed(halfway);
    return what;
}

QString TranscriptText::invalidOutcome()
{
    return QString::fromUtf8("dirección no válida; no se le envió nada");
}

// The reason tells how the upload stopped before this device got anything: "subida cancelada"
// after cancel(), "subida interrumpida" after abort().
QString TranscriptText::notReachedOutcome(const QString &reason)
{
    return QStringLiteral("no alcanzado: ") + reason;
}
