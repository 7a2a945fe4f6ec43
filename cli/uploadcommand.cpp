// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc upload": verifies a document and programs its devices, as "Subir" does in the window.
#include "uploadcommand.h"

#include "commandline.h"
#include "networkselection.h"
#include "recordingsender.h"
#include "udpdatagramsender.h"
#include "uploadsequence.h"
#include "verifier.h"

#include <QCommandLineParser>
#include <QHostAddress>

#include <csignal>
#include <cerrno>
#include <ctime>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int)
{
    interrupted = 1;
}

void catchInterrupts()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Sleeps the whole pause even when a signal arrives: pacing holds until the device is done.
void sleepFor(int milliseconds)
{
    timespec remaining = {milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

// The network prefix from --network, from the network of --ip, or from discovery.
bool choosePrefix(const QCommandLineParser &parser, QString *prefix)
{
    const bool byIp = parser.isSet(QStringLiteral("ip"));
    const bool byNetwork = parser.isSet(QStringLiteral("network"));
    if (byIp && byNetwork) {
        CommandLine::fail(QStringLiteral("use --ip o --network, no los dos"));
        return false;
    }
    if (byNetwork) {
        *prefix = parser.value(QStringLiteral("network"));
        if (!NetworkSelection::isValidPrefix(*prefix)) {
            CommandLine::fail(QStringLiteral("prefijo de red no válido: %1 (por ejemplo 192.168.1.)").arg(*prefix));
            return false;
        }
        return true;
    }
    if (byIp) {
        const QString ip = parser.value(QStringLiteral("ip"));
        QHostAddress address;
        if (!address.setAddress(ip) || address.protocol() != QAbstractSocket::IPv4Protocol) {
            CommandLine::fail(QStringLiteral("dirección IPv4 no válida: %1").arg(ip));
            return false;
        }
        *prefix = NetworkSelection::prefix(address.toString());
        return true;
    }
    const QStringList ips = NetworkSelection::discover(NetworkSelection::systemInterfaces());
    *prefix = ips.isEmpty() ? QString() : NetworkSelection::prefix(ips.first());
    return true;
}

} // namespace

int UploadCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Verifica un documento .qcf y programa sus dispositivos por OSC/UDP (puerto 12000)."));
    CommandLine::addHelp(parser);
    parser.addOption({QStringLiteral("ip"), QStringLiteral("Dirección local; se usa su red /24."),
                      QStringLiteral("DIRECCIÓN")});
    parser.addOption({QStringLiteral("network"), QStringLiteral("Prefijo de red, por ejemplo 192.168.1."),
                      QStringLiteral("PREFIJO")});
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("No envía nada: lista los datagramas."));
    parser.addOption(dryRun);
    parser.addPositionalArgument(QStringLiteral("upload"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    QString prefix;
    if (!CommandLine::parse(parser, arguments, &path) || !choosePrefix(parser, &prefix))
        return CommandLine::usageError;

    QString text;
    if (!CommandLine::readDocument(path, &text))
        return CommandLine::usageError;

    const VerificationResult verified = Verifier::verify(text);
    CommandLine::print(verified.console.toUtf8());
    if (verified.error)
        return CommandLine::ruleError;

    const bool dry = parser.isSet(dryRun);
    RecordingSender recorder;
    UdpDatagramSender network;
    DatagramSender &sender = dry ? static_cast<DatagramSender &>(recorder) : network;

    catchInterrupts();
    UploadSequence *running = nullptr;
    UploadSequence::Hooks hooks;
    hooks.append = [](const QString &line) { CommandLine::print(line.toUtf8()); };
    hooks.processEvents = [&running] {
        if (interrupted && running)
            running->cancel();
    };
    hooks.pause = [dry](int milliseconds) {
        if (!dry)
            sleepFor(milliseconds);
    };
    UploadSequence sequence(sender, hooks);
    running = &sequence;
    const UploadSequence::Outcome outcome = sequence.run(verified, prefix);

    if (dry) {
        CommandLine::print("--- datagrams ---\n");
        for (const QString &line : recorder.lines())
            CommandLine::print(line.toUtf8() + '\n');
    }
    return outcome == UploadSequence::Outcome::Uploaded ? CommandLine::success : CommandLine::ruleError;
}
