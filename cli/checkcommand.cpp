// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc check": verifies a document and prints what the window's console would show.
#include "cli/checkcommand.h"

#include "cli/commandline.h"
#include "base/bytewriter.h"
#include "cli/jsonwriter.h"
#include "language/routingcheck.h"
#include "language/verificationpass.h"

#include <QCommandLineParser>

int CheckCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Verifica un documento de reglas .qcf."));
    CommandLine::addHelp(parser);
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Escribe el resultado como un objeto JSON."));
    parser.addOption(json);
    const QCommandLineOption warnings(QStringLiteral("warnings"),
                                      QString::fromUtf8(
                                          "Escribe en la salida de error las reglas que nunca se encuentran."));
    parser.addOption(warnings);
    parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    if (const std::optional<int> ended = CommandLine::parse(parser, arguments, &path))
        return *ended;

    // The tables only for the JSON that shows them; the routing lines only for the warnings.
    const bool asJson = parser.isSet(json);
    VerificationPass pass(asJson);
    RoutingCheck routing;
    VerificationResult result;
    if (!CommandLine::verifyDocument(path, pass, parser.isSet(warnings) ? &routing : nullptr, &result))
        return CommandLine::usageError;
    if (asJson)
        JsonWriter::writeResult(result, [](const QByteArray &piece) { CommandLine::printJson(piece); });
    else
        CommandLine::print(result.console);
    if (parser.isSet(warnings)) {
        CommandLine::ErrorLines lines;
        routing.forEachWarning([&lines](const RoutingCheck::Warning &warning) {
            ByteWriter line(lines.room(RoutingCheck::Warning::longestMessage + 32));
            line << "aviso: l\xc3\xadnea " << warning.line << ": ";
            char *end = warning.writeMessage(line.end());
            *end++ = '\n';
            lines.lineWritten(end);
        });
        lines.flush();
    }
    return result.error ? CommandLine::ruleError : CommandLine::success;
}
