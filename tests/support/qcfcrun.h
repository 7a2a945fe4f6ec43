// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc run as a user runs it, for the tests of its commands: its standard output, standard
// error and exit status; in bash, or in a network namespace that holds only loopback.
#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <optional>

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

inline const QString program = QStringLiteral(QUIMBELO_BIN_DIR "/qcfc");

inline Run finished(QProcess &process)
{
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline Run qcfc(const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return finished(process);
}

// A shell command line run by bash, with the program as $0 and the arguments after it.
inline Run shell(const QString &script, const QStringList &arguments = {})
{
    QProcess process;
    process.start(QStringLiteral("bash"), QStringList{"-c", script, program} + arguments);
    return finished(process);
}

// The same, in a network namespace of its own that holds only a loopback interface, so
// nothing can leave the machine. Empty when namespaces cannot be made here.
inline std::optional<Run> isolated(const QString &script, const QStringList &arguments = {})
{
    if (shell(QStringLiteral("unshare -n true")).status != 0)
        return std::nullopt;
    QProcess process;
    process.start(QStringLiteral("unshare"), QStringList{"-n", "bash", "-c", script, program} + arguments);
    return finished(process);
}

// What a running program writes on channel until marker appears, or until 10 s pass
// without a word.
inline QByteArray readUntil(QProcess &process, QProcess::ProcessChannel channel, const char *marker)
{
    process.setReadChannel(channel);
    QByteArray read;
    while (!read.contains(marker) && process.waitForReadyRead(10000))
        read += process.readAll();
    return read;
}

inline QString data(const char *name)
{
    return QStringLiteral(QUIMBELO_TEST_DATA "/") + QString::fromLatin1(name);
}

// The device headers of a transcript, "5: 127.0.0.5" and the like.
inline QStringList deviceHeaders(const QString &out)
{
    QStringList headers;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (QRegularExpression(QStringLiteral("^\\d+: ")).match(line).hasMatch())
            headers.append(line);
    }
    return headers;
}
