// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, checked output.
#include "cli/commandline.h"

#include "cli/interruptwatch.h"
#include "files/documentfile.h"
#include "files/fullwrite.h"
#include "files/outputguard.h"
#include "language/linewalker.h"
#include "base/filename.h"
#include "base/quotedvalue.h"
#include "base/version.h"
#include "language/linewarnings.h"
#include "language/routingcheck.h"
#include "language/ruleline.h"
#include "language/verificationpass.h"
#include "files/systemerror.h"
#include "base/terminaltext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int outputError = 0; // errno of the first failed write to standard output
bool outputFailureSaid = false;
bool errorOutputFailed = false;

// On a terminal, control characters escaped; elsewhere the text exactly, but for the bytes of
// a file name that is not UTF-8, which are shown "\xff" there too.
QByteArray forTerminal(int fd, const QString &text, TerminalText::Style style)
{
    return (::isatty(fd) ? TerminalText::escape(text, style) : FileName::shown(text)).toUtf8();
}

void writeError(const QByteArray &bytes)
{
    if (!errorOutputFailed && !FullWrite::to(STDERR_FILENO, bytes.constData(), bytes.size(), EIO))
        errorOutputFailed = true;
}

bool writeOut(const QByteArray &bytes)
{
    if (outputError != 0)
        return false;
    if (FullWrite::to(STDOUT_FILENO, bytes.constData(), bytes.size(), EIO))
        return true;
    outputError = errno;
    return false;
}

// qcfc speaks for itself on standard error; the toolkit's own remarks (such as a missing
// runtime folder when the map sets up fonts) are not for its users.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        CommandLine::fail(message);
}

} // namespace

void CommandLine::prepareOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
    qInstallMessageHandler(quietToolkit);
}

void CommandLine::prepareApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("qcfc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUIMBELO_VERSION));
    static QTranslator toolkit;
    if (toolkit.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit);
}

std::optional<int> CommandLine::parse(QCommandLineParser &parser, const QStringList &arguments, QString *path)
{
    if (!parser.parse(arguments))
        return fail(parseError(parser));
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
    return refuseStreamsOver(*path);
}

std::optional<int> CommandLine::refuseStreamsOver(const QString &rules)
{
    const QString outProblem = OutputGuard::problem(STDOUT_FILENO, rules);
    const QString errorProblem = OutputGuard::problem(STDERR_FILENO, rules);
    if (!errorProblem.isEmpty()) {
        // Not a word more on standard error, which would land in the rules; the reason goes
        // to standard output when that is somewhere else.
        errorOutputFailed = true;
        if (outProblem.isEmpty())
            print(QString::fromUtf8("qcfc: no se escribe la salida de error: %1\n").arg(errorProblem));
        return usageError;
    }
    if (!outProblem.isEmpty())
        return fail(QString::fromUtf8("no se escribe la salida estándar: %1").arg(outProblem));
    return std::nullopt;
}

QString CommandLine::parseError(const QCommandLineParser &parser)
{
    // The toolkit would quote an unknown option whole, however long.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QString::fromUtf8("opción desconocida: «%1»").arg(QuotedValue::cut(unknown.first()));
    return parser.errorText();
}

void CommandLine::addHelp(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")});
}

bool CommandLine::verifyDocument(const QString &path, VerificationPass &pass, RoutingCheck *routing,
                                 VerificationResult *result, LineWarnings *lineWarnings)
{
    bool verifying = true;
    LineWalker walker([&](const LineWalker::Line &line) {
        const RuleLine rule = RuleLine::read(line.text);
        if (verifying)
            verifying = pass.add(line.number, rule, line.text);
        if (routing)
            routing->add(line.number, rule);
        if (lineWarnings)
            lineWarnings->add(line.number, rule, line.text);
        return verifying || routing || lineWarnings;
    });
    // Lines still to come, told from the share of the file read so far (in characters, which
    // is close enough for rules).
    struct stat status = {};
    const qint64 size = ::stat(FileName::toBytes(path).constData(), &status) == 0 ? qint64(status.st_size) : 0;
    qint64 read = 0;
    const auto feed = [&](QStringView piece) {
        // An interrupt ends the command here; what was verified so far is not shown.
        if (InterruptWatch::pending())
            return false;
        const bool more = walker.feed(piece);
        read += piece.size();
        if (read > 0 && walker.lines() > 0)
            pass.expectLines(walker.lines() * size / read);
        return more;
    };
    QString error;
    if (!DocumentFile::readPieces(path, feed, &error)) {
        fail(error);
        return false;
    }
    if (InterruptWatch::pending())
        return false;
    walker.finish();
    *result = pass.finish();
    return true;
}

bool CommandLine::print(const QString &text)
{
    return writeOut(forTerminal(STDOUT_FILENO, text, TerminalText::Style::Console));
}

bool CommandLine::printBytes(const QByteArray &bytes)
{
    return writeOut(bytes);
}

bool CommandLine::printJson(const QByteArray &json)
{
    if (!::isatty(STDOUT_FILENO))
        return writeOut(json);
    return writeOut(forTerminal(STDOUT_FILENO, QString::fromUtf8(json), TerminalText::Style::Json));
}

bool CommandLine::outputFailed()
{
    return outputError != 0;
}

void CommandLine::sayOutputFailed()
{
    if (outputError == 0 || outputFailureSaid)
        return;
    fail(QStringLiteral("no se pudo escribir la salida: ") + SystemError::describe(outputError));
    outputFailureSaid = true;
}

void CommandLine::warn(const QString &line)
{
    writeError(forTerminal(STDERR_FILENO, line, TerminalText::Style::Console) + '\n');
}

CommandLine::ErrorLines::ErrorLines()
{
    // Reserved once and kept: the buffer is refilled for every chunk written.
    m_bytes.reserve(chunk + 4096);
}

void CommandLine::ErrorLines::flush()
{
    // Already UTF-8 and, away from a terminal, written as it is.
    if (::isatty(STDERR_FILENO))
        writeError(forTerminal(STDERR_FILENO, QString::fromUtf8(m_bytes), TerminalText::Style::Console));
    else
        writeError(m_bytes);
    m_bytes.resize(0);
}

int CommandLine::fail(const QString &message)
{
    warn(QStringLiteral("qcfc: ") + message);
    return usageError;
}

int CommandLine::stopInterrupted(const QString &message)
{
    warn(QStringLiteral("qcfc: ") + message);
    return interrupted;
}

int CommandLine::exitStatus(int status)
{
    if (outputError != 0 && outputError != EPIPE && !outputFailureSaid)
        fail(QStringLiteral("no se pudo escribir la salida: ") + SystemError::describe(outputError));
    if (outputError != 0 || errorOutputFailed)
        return usageError;
    // A command that stopped for the interrupt said so already.
    if (InterruptWatch::pending())
        return status == interrupted ? status : stopInterrupted();
    return status;
}
