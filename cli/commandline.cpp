// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, output.
#include "commandline.h"

#include "documentfile.h"

#include <cstdio>

bool CommandLine::parse(QCommandLineParser &parser, const QStringList &arguments, QString *path)
{
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        return false;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(success);
    const QStringList positional = parser.positionalArguments();
    // The first positional argument is the subcommand's own name.
    if (positional.size() != 2) {
        fail(positional.size() < 2 ? QStringLiteral("falta el documento .qcf")
                                   : QStringLiteral("se espera un solo documento .qcf"));
        return false;
    }
    *path = positional.at(1);
    return true;
}

void CommandLine::addHelp(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")});
}

bool CommandLine::readDocument(const QString &path, QString *text)
{
    QString error;
    if (DocumentFile::read(path, text, &error))
        return true;
    fail(error);
    return false;
}

void CommandLine::print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int CommandLine::fail(const QString &message)
{
    std::fprintf(stderr, "qcfc: %s\n", message.toLocal8Bit().constData());
    return usageError;
}

void CommandLine::warn(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
