// SPDX-License-Identifier: GPL-3.0-or-later
// What the qcfc subcommands share: exit statuses, argument parsing, output.
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class CommandLine
{
public:
    static constexpr int success = 0;
    static constexpr int ruleError = 1;
    static constexpr int usageError = 2;

    // Parses a subcommand's arguments, which must end in exactly one file path.
    // Shows help and exits on --help; on a usage error writes to standard error and
    // returns false.
    static bool parse(QCommandLineParser &parser, const QStringList &arguments, QString *path);

    // -h, --help with a Spanish description (the toolkit's own is English only).
    static void addHelp(QCommandLineParser &parser);

    // Reads a document as the window opens it; on failure says why on standard error.
    static bool readDocument(const QString &path, QString *text);

    static void print(const QByteArray &bytes);
    // One line on standard error, as it is.
    static void warn(const QString &line);
    // One line on standard error; returns usageError.
    static int fail(const QString &message);
};
