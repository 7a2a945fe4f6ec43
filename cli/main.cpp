// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc: checks and uploads Quimbelo rule documents without a window, and serves editors.
#include "cli/checkcommand.h"
#include "cli/commandline.h"
#include "cli/devicescommand.h"
#include "cli/explaincommand.h"
#include "cli/interruptwatch.h"
#include "cli/lsp/lspcommand.h"
#include "cli/mapprogram.h"
#include "base/filename.h"
#include "base/quotedvalue.h"
#include "base/version.h"
#include "cli/uploadcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

int runCommand(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8("Verifica documentos de reglas .qcf y los sube a los dispositivos.\n\n"
                          "Órdenes:\n"
                          "  check [--json] [--warnings] ARCHIVO\n"
                          "                           verifica el documento\n"
                          "  upload [--ip DIRECCIÓN | --network PREFIJO] [--parallel] [--device LISTA]\n"
                          "         [--changed ESTADO] [--state-out ESTADO] [--dry-run] [--json] ARCHIVO\n"
                          "                           verifica y programa los dispositivos\n"
                          "  map [--format svg|png|dot|table-html] [-o ARCHIVO] ARCHIVO\n"
                          "                           dibuja el mapa de dispositivos\n"
                          "  devices [--network PREFIJO] [--device LISTA] [--expect ARCHIVO] [--json]\n"
                          "          [--timeout SEGUNDOS] [ARCHIVO]\n"
                          "                           escucha en este equipo como los dispositivos y dice\n"
                          "                           qué recibe cada uno\n"
                          "  lsp [--stdio]            servidor del protocolo Language Server para editores\n"
                          "  explain [--lang es|en] CÓDIGO|MENSAJE\n"
                          "                           explica un error o un aviso"));
    CommandLine::addHelp(parser);
    parser.addOption({{QStringLiteral("v"), QStringLiteral("version")}, QString::fromUtf8("Muestra la versión.")});
    parser.addPositionalArgument(QStringLiteral("orden"), QStringLiteral("check, upload, map, devices, lsp o explain"));
    // Everything after the subcommand belongs to it.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Not QCoreApplication::arguments(), which loses the bytes of a name that is not UTF-8.
    const QStringList arguments = FileName::arguments(argc, argv);
    if (!parser.parse(arguments))
        return CommandLine::fail(CommandLine::parseError(parser));
    if (parser.isSet(QStringLiteral("help"))) {
        CommandLine::print(parser.helpText());
        return CommandLine::success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        CommandLine::print(QStringLiteral("qcfc " QUIMBELO_VERSION "\n"));
        return CommandLine::success;
    }

    const QString command = parser.positionalArguments().value(0);
    if (command == QLatin1String("check"))
        return CheckCommand::run(arguments);
    if (command == QLatin1String("upload"))
        return UploadCommand::run(arguments);
    if (command == QLatin1String("lsp"))
        return LspCommand::run(arguments);
    if (command == QLatin1String("devices"))
        return DevicesCommand::run(arguments);
    if (command == QLatin1String("explain"))
        return ExplainCommand::run(arguments);
    // The map has a program of its own, so that the other commands load no graphics library.
    if (command == QLatin1String("map"))
        return MapProgram::replaceProcess(argv);
    if (command.isEmpty())
        return CommandLine::fail(
            QStringLiteral("falta la orden (check, upload, map, devices, lsp o explain); vea qcfc --help"));
    return CommandLine::fail(QStringLiteral("orden desconocida: %1").arg(QuotedValue::cut(command)));
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything that takes time: an interrupt at any moment ends the command with 130.
    InterruptWatch::install();
    CommandLine::prepareOutput();
    QCoreApplication app(argc, argv);
    CommandLine::prepareApplication();
    return CommandLine::exitStatus(runCommand(argc, argv));
}
