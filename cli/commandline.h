// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, checked output.
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class CommandLine
{
public:
    static constexpr int success = 0;
    static constexpr int ruleError = 1;
    static constexpr int usageError = 2; // also: unreadable file, failed output

    // Before any output: a closed pipe must show up as a failed write, not kill the process
    // in the middle of an upload.
    static void prepareOutput();

    // Parses a subcommand's arguments, which must end in exactly one file path. Returns the
    // status to exit with when the command ends here (help shown, usage error written to
    // standard error), or nothing when it goes on.
    static std::optional<int> parse(QCommandLineParser &parser, const QStringList &arguments, QString *path);

    // -h, --help with a Spanish description (the toolkit's own is English only).
    static void addHelp(QCommandLineParser &parser);

    // Reads a document as the window opens it; on failure says why on standard error.
    static bool readDocument(const QString &path, QString *text);

    // Writes everything to standard output, or nothing more once a write has failed. On a
    // terminal, control characters are shown escaped; elsewhere the text is exact.
    static bool print(const QString &text);
    // The same for JSON, whose escapes on a terminal stay valid JSON.
    static bool printJson(const QByteArray &json);
    static bool outputFailed();
    // One line on standard error, escaped on a terminal like print().
    static void warn(const QString &line);
    // "qcfc: " and one line on standard error; returns usageError.
    static int fail(const QString &message);

    // The status to exit with: status itself, or usageError when standard output or standard
    // error failed (said on standard error while it works, except for a closed pipe, which
    // ends quietly).
    static int exitStatus(int status);
};
