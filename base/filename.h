// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system holds them: bytes, nearly always UTF-8 but not always.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Qt 5 reads every name as UTF-8 and turns a byte that is not into U+FFFD, after which the
// file cannot be found again by that name. Here each such byte (0x80 to 0xff) is kept as the
// lone surrogate U+DC80 to U+DCFF, which no valid UTF-8 decodes to, so that toBytes() gives
// back exactly the bytes fromBytes() was given. Every name given on a command line goes
// through fromBytes(), and every name handed to the system through toBytes().
class FileName
{
public:
    static QString fromBytes(const QByteArray &bytes);
    static QByteArray toBytes(const QString &name);
    // The arguments of main, each exactly as given.
    static QStringList arguments(int argc, char *argv[]);
    // name from the current folder (the system's, whatever bytes it has), cleaned of "."
    // and ".." as QFileInfo::absoluteFilePath() does, which would lose such bytes.
    static QString absolute(const QString &name);
    // text (a message, a title) with each byte kept that way written as the console writes
    // it, "\xff"; the rest as it is.
    static QString shown(const QString &text);
};
