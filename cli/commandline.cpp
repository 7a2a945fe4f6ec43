// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, checked output.
#include "commandline.h"

#include "documentfile.h"
#include "systemerror.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

int outputError = 0; // errno of the first failed write to standard output

// All of bytes, or false with errno set.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

void CommandLine::prepareOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<int> CommandLine::parse(QCommandLineParser &parser, const QStringList &arguments, QString *path)
{
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(parser.helpText());
        return success;
    }
    const QStringList positional = parser.positionalArguments();
    // The first positional argument is the subcommand's own name.
    if (positional.size() != 2)
        return fail(positional.size() < 2 ? QStringLiteral("falta el documento .qcf")
                                          : QStringLiteral("se espera un solo documento .qcf"));
    *path = positional.at(1);
    return std::nullopt;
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

bool CommandLine::print(const QByteArray &bytes)
{
    if (outputError != 0)
        return false;
    if (writeAll(STDOUT_FILENO, bytes.constData(), bytes.size()))
        return true;
    outputError = errno;
    return false;
}

bool CommandLine::outputFailed()
{
    return outputError != 0;
}

void CommandLine::warn(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    writeAll(STDERR_FILENO, bytes.constData(), bytes.size());
}

int CommandLine::fail(const QString &message)
{
    warn(QStringLiteral("qcfc: ") + message);
    return usageError;
}

int CommandLine::exitStatus(int status)
{
    if (outputError == 0)
        return status;
    if (outputError != EPIPE)
        fail(QStringLiteral("no se pudo escribir la salida: ") + SystemError::describe(outputError));
    return usageError;
}
