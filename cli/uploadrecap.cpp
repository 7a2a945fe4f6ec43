// SPDX-License-Identifier: GPL-3.0-or-later
// What an upload did to its devices, in a few lines for standard error: said when the
// transcript or the JSON could not be written, so that a closed output still tells.
#include "cli/uploadrecap.h"

#include "upload/transcripttext.h"

namespace {

QString line(const char *what, const QStringList &devices)
{
    return QString::fromUtf8("dispositivos %1: %2")
        .arg(QString::fromUtf8(what),
             devices.isEmpty() ? QStringLiteral("ninguno") : devices.join(QStringLiteral(", ")));
}

} // namespace

QStringList UploadRecap::lines(const std::vector<DeviceReport> &reports)
{
    QStringList programmed;
    QStringList unprogrammed;
    QStringList halfway;
    for (const DeviceReport &report : reports) {
        const QString id = QString::number(report.id);
        const TranscriptText::Halfway got = TranscriptText::halfway(report);
        if (report.state == DeviceState::Programmed)
            programmed.append(id);
        else if (got != TranscriptText::Halfway::No)
            halfway.append(QStringLiteral("%1 (%2)").arg(id, TranscriptText::missed(got)));
        else
            unprogrammed.append(id);
    }
    return {line("programados", programmed), line("sin programar", unprogrammed), line("a medio programar", halfway)};
}
