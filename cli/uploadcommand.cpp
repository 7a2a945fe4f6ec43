// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc upload": verifies a document and programs its devices, as "Subir" does in the window.
#include "cli/uploadcommand.h"

#include "cli/commandline.h"
#include "cli/uploadrecap.h"
#include "upload/transcripttext.h"
#include "cli/devicelist.h"
#include "files/documentfile.h"
#include "files/filereplacement.h"
#include "upload/instantclock.h"
#include "cli/interruptwatch.h"
#include "cli/jsonwriter.h"
#include "upload/networkselection.h"
#include "files/outputguard.h"
#include "upload/programmeddevices.h"
#include "upload/recordingsender.h"
#include "base/steadyclock.h"
#include "upload/udpdatagramsender.h"
#include "upload/uploadsequence.h"
#include "language/rendering.h"
#include "language/verificationpass.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

const QString ipOption = QStringLiteral("ip");
const QString networkOption = QStringLiteral("network");

const QString deviceOption = QStringLiteral("device");
const QString changedOption = QStringLiteral("changed");
const QString stateOutOption = QStringLiteral("state-out");

// The network prefix from --network, from the address of --ip, or from the first local
// address as the window chooses it (empty when there is none), and the warning for a local
// network that is not a /24. False after saying why.
bool choosePrefix(const QCommandLineParser &parser, QString *prefix, QString *warning)
{
    const bool byIp = parser.isSet(ipOption);
    const bool byNetwork = parser.isSet(networkOption);
    if (byIp && byNetwork) {
        CommandLine::fail(QStringLiteral("use --ip o --network, no los dos"));
        return false;
    }
    if (byNetwork) {
        *prefix = parser.value(networkOption);
        const QString problem = NetworkSelection::prefixProblem(*prefix);
        if (!problem.isEmpty())
            CommandLine::fail(problem);
        return problem.isEmpty();
    }
    const NetworkSelection::Interfaces interfaces = NetworkSelection::systemInterfaces();
    if (byIp) {
        const QString ip = parser.value(ipOption);
        const QString problem = NetworkSelection::localAddressProblem(ip, NetworkSelection::allAddresses(interfaces));
        if (!problem.isEmpty()) {
            CommandLine::fail(problem);
            return false;
        }
        *prefix = NetworkSelection::prefix(ip);
        *warning = NetworkSelection::maskWarning(ip, NetworkSelection::prefixLength(interfaces, ip));
        return true;
    }
    const QStringList ips = NetworkSelection::discover(interfaces);
    if (!ips.isEmpty()) {
        *prefix = NetworkSelection::prefix(ips.first());
        *warning = NetworkSelection::maskWarning(ips.first(), NetworkSelection::prefixLength(interfaces, ips.first()));
    }
    return true;
}

// The devices to program: those named by --device, and of them those that changed since the
// state of --changed. Notices for the transcript go to options. False after saying why.
bool chooseDevices(const QCommandLineParser &parser, const VerificationResult &verified, const QString &prefix,
                   const ProgrammedDevices &previous, UploadSequence::Options *options)
{
    std::vector<int> devices = verified.keylist;
    QString error;
    if (parser.isSet(deviceOption)
        && !DeviceList::select(parser.value(deviceOption), verified.keylist, &devices, &error)) {
        CommandLine::fail(error);
        return false;
    }
    if (parser.isSet(changedOption)) {
        const std::vector<int> changed = previous.changed(verified, prefix);
        std::vector<int> both;
        std::set_intersection(devices.begin(), devices.end(), changed.begin(), changed.end(), std::back_inserter(both));
        devices = both;
        for (int id : previous.removed(verified, prefix))
            options->notices.append(TranscriptText::noRulesAnyMore(id));
        if (devices.empty())
            options->notices.append(TranscriptText::nothingChanged());
    }
    options->devices = devices;
    return true;
}

bool readState(const QString &path, ProgrammedDevices *state)
{
    QByteArray bytes;
    QString error;
    if (DocumentFile::readBytes(path, &bytes, &error) && ProgrammedDevices::fromJson(bytes, state, &error))
        return true;
    CommandLine::fail(error.startsWith(QLatin1String("No se pudo"))
                          ? error
                          : QString::fromUtf8("«%1» no es un archivo de estado válido: %2").arg(path, error));
    return false;
}

// The devices an upload changed, when the state that says what they hold could not be saved:
// the old state would now skip them wrongly.
QString staleState(const std::vector<DeviceReport> &reports)
{
    QStringList programmed;
    QStringList halfway;
    for (const DeviceReport &report : reports) {
        if (report.state == DeviceState::Programmed)
            programmed.append(QString::number(report.id));
        else if (report.messagesSent > 0)
            halfway.append(QString::number(report.id));
    }
    if (programmed.isEmpty() && halfway.isEmpty())
        return QString();
    QString text = QString::fromUtf8(" El archivo de estado no refleja esta subida:");
    if (!programmed.isEmpty())
        text += QString::fromUtf8(" se programaron los dispositivos %1").arg(programmed.join(QStringLiteral(", ")));
    if (!halfway.isEmpty())
        text += QString::fromUtf8("%1 quedaron a medio programar los dispositivos %2")
                    .arg(programmed.isEmpty() ? QString() : QStringLiteral(";"), halfway.join(QStringLiteral(", ")));
    return text + QString::fromUtf8(". Suba todos los dispositivos antes de volver a usarlo con --changed.");
}

// The dry run's datagrams, a line each, written some 64 KiB at a time.
void printLines(const DatagramLog &datagrams)
{
    QString piece;
    datagrams.forEachLine([&piece](const QByteArray &line) {
        piece += QString::fromUtf8(line) + QLatin1Char('\n');
        if (piece.size() >= Rendering::pieceBytes) {
            CommandLine::print(piece);
            piece.clear();
        }
    });
    if (!piece.isEmpty())
        CommandLine::print(piece);
}

// An interrupt before anything was sent ends the command where it is; the JSON says that no
// device was reached.
int stoppedBeforeSending(bool asJson, bool dry, const QString &prefix)
{
    if (asJson) {
        const DatagramLog noDatagrams;
        CommandLine::printJson(
            JsonWriter::upload(UploadSequence::Outcome::Cancelled, prefix, {}, dry ? &noDatagrams : nullptr));
    }
    return CommandLine::stopInterrupted(QString::fromUtf8("interrumpido; no se envió nada"));
}

int exitStatus(UploadSequence::Outcome outcome)
{
    switch (outcome) {
    case UploadSequence::Outcome::Uploaded:
        return CommandLine::success;
    case UploadSequence::Outcome::DeviceErrors:
        return UploadCommand::deviceErrors;
    case UploadSequence::Outcome::Cancelled:
        return UploadCommand::interrupted;
    case UploadSequence::Outcome::NoNetwork:
        return UploadCommand::noNetwork;
    }
    return CommandLine::usageError;
}

} // namespace

int UploadCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Verifica un documento .qcf y programa sus dispositivos por OSC/UDP (puerto 12000)."));
    CommandLine::addHelp(parser);
    parser.addOption(
        {ipOption, QString::fromUtf8("Dirección de este equipo; se usa su red /24."), QString::fromUtf8("DIRECCIÓN")});
    parser.addOption(
        {networkOption, QStringLiteral("Prefijo de red, por ejemplo 192.168.1."), QStringLiteral("PREFIJO")});
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QString::fromUtf8("No envía nada: lista los datagramas."));
    parser.addOption(dryRun);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QString::fromUtf8("Escribe al final un objeto JSON con el resultado de cada "
                                                    "dispositivo, en lugar de la transcripción."));
    parser.addOption(json);
    const QCommandLineOption parallel(QStringLiteral("parallel"),
                                      QString::fromUtf8("Programa todos los dispositivos a la vez, cada uno con su "
                                                        "pausa de 0,25 s entre mensajes."));
    parser.addOption(parallel);
    parser.addOption({deviceOption, QString::fromUtf8("Programa solo estos dispositivos, por ejemplo 5,7-9."),
                      QStringLiteral("LISTA")});
    parser.addOption({changedOption,
                      QString::fromUtf8("Programa solo los dispositivos cuyos registros cambiaron desde el estado "
                                        "guardado en ESTADO (con --state-out)."),
                      QStringLiteral("ESTADO")});
    parser.addOption({stateOutOption,
                      QString::fromUtf8("Al terminar, guarda en ESTADO lo que tiene cada dispositivo programado."),
                      QStringLiteral("ESTADO")});
    parser.addPositionalArgument(QStringLiteral("upload"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    if (const std::optional<int> ended = CommandLine::parse(parser, arguments, &path))
        return *ended;
    const bool asJson = parser.isSet(json);
    const bool dry = parser.isSet(dryRun);
    QString prefix;
    // Wherever the command could stop before the upload begins, it asks whether to.
    const auto stopped = [&] { return stoppedBeforeSending(asJson, dry, prefix); };
    QString maskWarning;
    if (InterruptWatch::pending())
        return stopped();
    if (!choosePrefix(parser, &prefix, &maskWarning))
        return CommandLine::usageError;
    QString listError;
    // A mistyped list is reported before the document is read.
    if (parser.isSet(deviceOption) && !DeviceList::check(parser.value(deviceOption), &listError))
        return CommandLine::fail(listError);
    if (parser.isSet(stateOutOption) && parser.isSet(dryRun))
        return CommandLine::fail(QString::fromUtf8("--state-out no se usa con --dry-run: una prueba no programa nada"));
    ProgrammedDevices previous;
    if (parser.isSet(changedOption) && !readState(parser.value(changedOption), &previous))
        return CommandLine::usageError;
    if (InterruptWatch::pending())
        return stopped();
    const QString stateOut = parser.value(stateOutOption);
    const QString overRules = parser.isSet(stateOutOption) ? OutputGuard::problem(stateOut, path) : QString();
    if (!overRules.isEmpty())
        return CommandLine::fail(QString::fromUtf8("no se escribe «%1»: %2").arg(stateOut, overRules));

    VerificationPass pass;
    VerificationResult verified;
    const bool read = CommandLine::verifyDocument(path, pass, nullptr, &verified);
    if (InterruptWatch::pending())
        return stopped();
    if (!read)
        return CommandLine::usageError;
    if (asJson && verified.error)
        CommandLine::printJson(JsonWriter::result(verified));
    if (!asJson)
        CommandLine::print(verified.console);
    if (verified.error)
        return CommandLine::ruleError;
    UploadSequence::Options options;
    options.mode = parser.isSet(parallel) ? UploadSequence::Mode::SideBySide : UploadSequence::Mode::OneAfterAnother;
    if (!chooseDevices(parser, verified, prefix, previous, &options))
        return CommandLine::usageError;
    if (!maskWarning.isEmpty()) {
        CommandLine::warn(QStringLiteral("qcfc: aviso: ") + maskWarning);
        options.notices.prepend(maskWarning);
    }

    // The state file can be written, before anything is sent: its temporary file now exists,
    // holding room for the largest state this upload can leave.
    FileReplacement stateFile(stateOut);
    QString stateError;
    if (parser.isSet(stateOutOption)
        && !stateFile.reserve(previous.largestJsonSize(verified, prefix, options.devices.value_or(verified.keylist)),
                              &stateError))
        return CommandLine::fail(stateError);

    InterruptWatch interrupts;
    if (InterruptWatch::pending())
        return stopped();

    DatagramLog datagrams;
    const SenderFactory senders = dry ? RecordingSender::factory(&datagrams)
                                      : SenderFactory([] { return std::make_unique<UdpDatagramSender>(); });
    std::unique_ptr<Clock> clock;
    if (dry)
        clock = std::make_unique<InstantClock>();
    else
        clock = std::make_unique<SteadyClock>();
    UploadSequence sequence(senders, *clock);

    QObject::connect(&interrupts, &InterruptWatch::interrupted, &sequence, [&sequence](int count) {
        if (count == 1) {
            CommandLine::warn(QString::fromUtf8("qcfc: Cancelando... la subida termina con el dispositivo en curso "
                                                "(Ctrl+C otra vez la detiene ya)."));
            sequence.cancel();
        } else {
            sequence.abort();
        }
    });
    if (!asJson) {
        // Output that can no longer be written stops the upload at the next device boundary.
        QObject::connect(&sequence, &UploadSequence::transcript, &sequence, [&sequence](const QString &line) {
            if (!CommandLine::print(line))
                sequence.cancel();
        });
    }
    QObject::connect(&sequence, &UploadSequence::finished, &sequence, [] { QCoreApplication::quit(); });
    // Handed over, not copied: one device's records can be most of what the upload holds.
    const auto tables = std::make_shared<const VerificationResult>(std::move(verified));
    sequence.start(tables, prefix, options);
    if (sequence.isRunning())
        QCoreApplication::exec();

    if (asJson) {
        JsonWriter::writeUpload(sequence.outcome(), prefix, sequence.reports(), dry ? &datagrams : nullptr,
                                [](const QByteArray &piece) { CommandLine::printJson(piece); });
    } else if (dry) {
        CommandLine::print(QStringLiteral("--- datagrams ---\n"));
        printLines(datagrams);
    }
    // Whoever reads the output was not told what the devices now hold.
    if (CommandLine::outputFailed() && !dry && !sequence.reports().empty()) {
        CommandLine::sayOutputFailed();
        for (const QString &line : UploadRecap::lines(sequence.reports()))
            CommandLine::warn(QStringLiteral("qcfc: ") + line);
    }
    if (parser.isSet(stateOutOption) && sequence.outcome() != UploadSequence::Outcome::NoNetwork) {
        // Devices that failed or were not reached are left out: the next --changed programs them.
        if (!stateFile.commit(previous.jsonAfter(*tables, sequence.reports()), &stateError))
            return CommandLine::fail(stateError + staleState(sequence.reports()));
    }
    // A cancel asked for is a cancel, even when it came too late to leave a device out.
    if (interrupts.count() > 0 || InterruptWatch::pending())
        return interrupted;
    return exitStatus(sequence.outcome());
}
