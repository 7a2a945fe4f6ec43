// SPDX-License-Identifier: GPL-3.0-or-later
// The file a name from the toolkit stands for, when the toolkit lost some of its bytes.
#pragma once

#include <QString>

// Qt reads the names in a folder as UTF-8 and turns each byte that is not into U+FFFD, so
// a file dialog hands back a name that leads nowhere for a file such as "bad\xff.qcf".
// Every part of the path holding U+FFFD is looked up among its folder's entries as the
// system has them: the one entry that Qt reads the same way is the file meant.
class ToolkitFileName
{
public:
    // path as FileName holds it (each lost byte found again), or path itself when it lost
    // nothing, or when no single entry matches a part of it.
    static QString resolve(const QString &path);
};
