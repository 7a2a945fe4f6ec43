// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc upload": verifies a document and programs its devices, as "Subir" does in the window.
#include "uploadcommand.h"

#include "commandline.h"
#include "instantclock.h"
#include "interruptwatch.h"
#include "jsonwriter.h"
#include "networkselection.h"
#include "recordingsender.h"
#include "steadyclock.h"
#include "udpdatagramsender.h"
#include "uploadsequence.h"
#include "verifier.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const QString ipOption = QStringLiteral("ip");
const QString networkOption = QStringLiteral("network");

// The network prefix from --network, from the address of --ip, or from the first local
// address as the window chooses it (empty when there is none). False after saying why.
bool choosePrefix(const QCommandLineParser &parser, QString *prefix)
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
        return true;
    }
    const QStringList ips = NetworkSelection::discover(interfaces);
    *prefix = ips.isEmpty() ? QString() : NetworkSelection::prefix(ips.first());
    return true;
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
    parser.setApplicationDescription(QStringLiteral(
        "Verifica un documento .qcf y programa sus dispositivos por OSC/UDP (puerto 12000)."));
    CommandLine::addHelp(parser);
    parser.addOption({ipOption, QString::fromUtf8("Dirección de este equipo; se usa su red /24."),
                      QString::fromUtf8("DIRECCIÓN")});
    parser.addOption({networkOption, QStringLiteral("Prefijo de red, por ejemplo 192.168.1."),
                      QStringLiteral("PREFIJO")});
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QString::fromUtf8("No envía nada: lista los datagramas."));
    parser.addOption(dryRun);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QString::fromUtf8("Escribe al final un objeto JSON con el resultado de cada "
                                                    "dispositivo, en lugar de la transcripción."));
    parser.addOption(json);
    parser.addPositionalArgument(QStringLiteral("upload"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    if (const std::optional<int> ended = CommandLine::parse(parser, arguments, &path))
        return *ended;
    QString prefix;
    if (!choosePrefix(parser, &prefix))
        return CommandLine::usageError;

    QString text;
    if (!CommandLine::readDocument(path, &text))
        return CommandLine::usageError;

    const bool asJson = parser.isSet(json);
    const VerificationResult verified = Verifier::verify(text);
    if (asJson && verified.error)
        CommandLine::print(JsonWriter::result(verified));
    if (!asJson)
        CommandLine::print(verified.console);
    if (verified.error)
        return CommandLine::ruleError;

    InterruptWatch interrupts;
    if (InterruptWatch::pending())
        return interrupted;

    const bool dry = parser.isSet(dryRun);
    QStringList datagrams;
    const SenderFactory senders = dry ? RecordingSender::factory(&datagrams)
                                      : SenderFactory([] { return std::make_unique<UdpDatagramSender>(); });
    std::unique_ptr<UploadClock> clock;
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
    sequence.start(verified, prefix);
    if (sequence.isRunning())
        QCoreApplication::exec();

    if (asJson) {
        CommandLine::print(JsonWriter::upload(sequence.outcome(), prefix, sequence.reports(), dry ? &datagrams : nullptr));
    } else if (dry) {
        CommandLine::print(QByteArrayLiteral("--- datagrams ---\n"));
        for (const QString &line : qAsConst(datagrams))
            CommandLine::print(line.toUtf8() + '\n');
    }
    return exitStatus(sequence.outcome());
}
