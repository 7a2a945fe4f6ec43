// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/mapprogram.h"

#include "cli/commandline.h"
#include "cli/interruptwatch.h"
#include "files/systemerror.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <climits>
#include <unistd.h>

int MapProgram::replaceProcess(char *argv[])
{
    const QByteArray program = path();
    // Between the exec and the map program's own handlers, an interrupt waits instead of
    // ending the process with the signal's default action.
    InterruptWatch::holdAcrossExec();
    // One that came before would be forgotten across the exec.
    if (InterruptWatch::pending()) {
        InterruptWatch::letGo();
        return CommandLine::stopInterrupted();
    }
    if (!program.isEmpty())
        ::execv(program.constData(), argv);
    const int error = program.isEmpty() ? ENOENT : errno;
    InterruptWatch::letGo();
    CommandLine::fail(QString::fromUtf8("no se puede dibujar el mapa: %1: %2")
                          .arg(QFile::decodeName(program.isEmpty() ? QByteArray("qcfc-map") : program),
                               SystemError::describe(error)));
    return CommandLine::usageError;
}

QByteArray MapProgram::path()
{
    // This program's own file, not what argv[0] or PATH say it is.
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == ssize_t(sizeof self))
        return {};
    QByteArray folder(self, int(length));
    folder.truncate(folder.lastIndexOf('/') + 1);
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(folder + QUIMBELO_MAP_PROGRAM)));
}
