// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc lsp": the language server over standard input and output.
#include "cli/lsp/lspcommand.h"

#include "cli/commandline.h"
#include "cli/interruptwatch.h"
#include "files/fullwrite.h"
#include "cli/lsp/lspserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <unistd.h>

namespace {

// The reference's Spanish web page, where the package installs it beside qcfc (and the build
// folder has it at the same place); none when it is not there, rather than a dead link.
QByteArray installedReferencePage()
{
    const QFileInfo page(QCoreApplication::applicationDirPath()
                         + QStringLiteral("/" QUIMBELO_DOC_FROM_BIN "/lenguaje.html"));
    return page.isFile() ? QUrl::fromLocalFile(page.canonicalFilePath()).toEncoded() : QByteArray();
}

} // namespace

int LspCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(
        "Servidor del protocolo Language Server (LSP 3.17) para documentos .qcf, por la entrada y la salida "
        "estándar: diagnósticos, completado, descripción al pasar, símbolos, definiciones y referencias."));
    CommandLine::addHelp(parser);
    // Editors of the VS Code kind pass it to say how they talk; there is no other way here.
    parser.addOption(
        {QStringLiteral("stdio"), QString::fromUtf8("Habla por la entrada y la salida estándar (siempre).")});
    parser.addPositionalArgument(QStringLiteral("lsp"), QStringLiteral("La orden."));
    if (!parser.parse(arguments))
        return CommandLine::fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        CommandLine::print(parser.helpText());
        return CommandLine::success;
    }
    if (parser.positionalArguments().size() != 1)
        return CommandLine::fail(QString::fromUtf8("lsp no lleva documentos: los abre el editor"));

    // An editor ends its server with a signal: the server keeps the default action.
    InterruptWatch::uninstall();
    if (InterruptWatch::pending())
        return CommandLine::stopInterrupted();

    // Standard output carries the protocol's messages and nothing else.
    bool writeFailed = false;
    LspServer server(
        [&writeFailed](const QByteArray &framed) {
            if (!writeFailed && !FullWrite::to(STDOUT_FILENO, framed.constData(), framed.size(), EIO))
                writeFailed = true;
        },
        [](const QString &line) { CommandLine::warn(QStringLiteral("qcfc lsp: ") + line); });
    server.setReferencePage(installedReferencePage());
    char buffer[65536];
    for (;;) {
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR)
            continue;
        // The client is gone.
        if (read <= 0 || writeFailed)
            break;
        server.receive(buffer, read);
        if (server.exitRequested())
            return server.exitStatus();
    }
    return server.shutDown() && !writeFailed ? CommandLine::success : 1;
}
