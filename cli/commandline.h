// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, checked output.
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LineWarnings;
class RoutingCheck;
class VerificationPass;
struct VerificationResult;

class CommandLine
{
public:
    static constexpr int success = 0;
    static constexpr int ruleError = 1;
    static constexpr int usageError = 2; // also: unreadable file, failed output
    static constexpr int interrupted = 130;

    // Before any output: a closed pipe must show up as a failed write, not kill the process
    // in the middle of an upload.
    static void prepareOutput();
    // Once the application exists: its name and version, and the toolkit's own help texts
    // ("Uso:", "Opciones:") in Spanish, like ours.
    static void prepareApplication();

    // Parses a subcommand's arguments, which must end in exactly one file path. Returns the
    // status to exit with when the command ends here (help shown, usage error written to
    // standard error, an output that is the rules: refuseStreamsOver()), or nothing when it
    // goes on.
    static std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments, QString *path);

    // Refuses to go on when standard output or standard error is the rules file (the same
    // file by any name), as cat does; returns the status to exit with then. When standard
    // error is the rules, the reason goes to standard output, never into them.
    static std::optional<int> refuseStreamsOver(const QString &rules);

    // Why parsing failed, with an unknown option quoted cut to a readable length.
    static QString parseError(const QCommandLineParser &parser);

    // -h, --help with a Spanish description (the toolkit's own is English only).
    static void addHelp(QCommandLineParser &parser);

    // Reads and verifies a document as it is read, never holding its whole text: each line is
    // read once, for pass and for routing and lineWarnings when given (which go on past the
    // first error).
    // On a file that cannot be read, says why on standard error and returns false; false
    // too, saying nothing, when an interrupt came meanwhile.
    static bool verifyDocument(const QString &path, VerificationPass &pass, RoutingCheck *routing,
                               VerificationResult *result, LineWarnings *lineWarnings = nullptr);

    // Writes everything to standard output, or nothing more once a write has failed. On a
    // terminal, control characters are shown escaped; elsewhere the text is exact.
    static bool print(const QString &text);
    // The same for JSON, whose escapes on a terminal stay valid JSON.
    static bool printJson(const QByteArray &json);
    // Bytes as they are (a picture, Graphviz's language).
    static bool printBytes(const QByteArray &bytes);
    static bool outputFailed();
    // Says now, on standard error, why standard output failed (a closed pipe too), ahead of
    // a command's own account of what it did; exitStatus() does not say it again.
    static void sayOutputFailed();
    // One line on standard error, escaped on a terminal like print().
    static void warn(const QString &line);
    // Many lines of UTF-8 for standard error, gathered into few writes: write each line (its
    // line break included) at room(), hand its end to lineWritten(); flush() at the end.
    class ErrorLines
    {
    public:
        ErrorLines();
        // Room for a line of at most size bytes, written in place.
        char *room(int size)
        {
            const int at = m_bytes.size();
            m_bytes.resize(at + size);
            return m_bytes.data() + at;
        }
        void lineWritten(const char *end)
        {
            m_bytes.resize(int(end - m_bytes.constData()));
            if (m_bytes.size() > chunk)
                flush();
        }
        void flush();

    private:
        static constexpr int chunk = 65536;
        QByteArray m_bytes;
    };
    // "qcfc: " and one line on standard error; returns usageError.
    static int fail(const QString &message);
    // The same for a command that stops for an interrupt; returns interrupted.
    static int stopInterrupted(const QString &message = QStringLiteral("interrumpido"));

    // The status to exit with: usageError when standard output or standard error failed
    // (said on standard error while it works, unless sayOutputFailed() said it, except for a
    // closed pipe, which ends quietly); otherwise interrupted after an interrupt at any moment
    // (said on standard error unless the command already did), or status itself.
    static int exitStatus(int status);
};
