// SPDX-License-Identifier: GPL-3.0-or-later
// The files mapped into this test's own process whose names hold a part: which libraries
// and plugins the window has loaded so far.
#pragma once

#include <QFile>
#include <QStringList>

inline QStringList mappedFiles(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString file = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && file.contains(part) && !files.contains(file))
            files << file;
    }
    return files;
}
