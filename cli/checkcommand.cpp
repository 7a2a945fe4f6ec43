// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc check": verifies a document and prints what the window's console would show.
#include "checkcommand.h"

#include "commandline.h"
#include "jsonwriter.h"
#include "routingcheck.h"
#include "verifier.h"

#include <QCommandLineParser>

int CheckCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Verifica un documento de reglas .qcf."));
    CommandLine::addHelp(parser);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Escribe el resultado como un objeto JSON."));
    parser.addOption(json);
    const QCommandLineOption warnings(
        QStringLiteral("warnings"),
        QString::fromUtf8("Escribe en la salida de error las reglas que nunca se encuentran."));
    parser.addOption(warnings);
    parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QStringLiteral("ARCHIVO"), QStringLiteral("El documento .qcf."));

    QString path;
    if (const std::optional<int> ended = CommandLine::parse(parser, arguments, &path))
        return *ended;

    QString text;
    if (!CommandLine::readDocument(path, &text))
        return CommandLine::usageError;

    const VerificationResult result = Verifier::verify(text);
    if (parser.isSet(json))
        CommandLine::printJson(JsonWriter::result(result));
    else
        CommandLine::print(result.console);
    if (parser.isSet(warnings)) {
        for (const RoutingCheck::Warning &warning : RoutingCheck::check(text))
            CommandLine::warn(QString::fromUtf8("aviso: línea %1: %2").arg(warning.line).arg(warning.message()));
    }
    return result.error ? CommandLine::ruleError : CommandLine::success;
}
