// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc check": verifies a document and prints what the window's console would show.
#include "cli/checkcommand.h"

#include "cli/commandline.h"
#include "base/bytewriter.h"
#include "cli/jsonwriter.h"
#include "language/linewarnings.h"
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
    const QCommandLineOption warnings(
        QStringLiteral("warnings"),
        QString::fromUtf8("Escribe en la salida de error los avisos: las reglas que nunca se encuentran, "
                          "las líneas que parecen reglas y las acciones de las dos listas."));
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
    LineWarnings lineWarnings;
    VerificationResult result;
    const bool warned = parser.isSet(warnings);
    if (!CommandLine::verifyDocument(path, pass, warned ? &routing : nullptr, &result,
                                     warned ? &lineWarnings : nullptr))
        return CommandLine::usageError;
    if (asJson)
        JsonWriter::writeResult(result, [](const QByteArray &piece) { CommandLine::printJson(piece); });
    else
        CommandLine::print(result.console);
    // Beside the console's text, never in it: how to mend the error, where a reader of a
    // terminal looks. The JSON carries it as "hint".
    if (!asJson && result.error && !result.hint.isEmpty()) {
        for (const QString &line : result.hint.split(QLatin1Char('\n')))
            CommandLine::warn(QStringLiteral("ayuda: ") + line);
    }
    if (warned) {
        CommandLine::ErrorLines lines;
        lineWarnings.forEachWarningWith(routing, [&lines](const RoutingCheck::Warning &warning) {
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
