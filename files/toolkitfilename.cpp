// SPDX-License-Identifier: GPL-3.0-or-later
// The file a name from the toolkit stands for, when the toolkit lost some of its bytes.
#include "files/toolkitfilename.h"

#include "base/filename.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>

namespace {

constexpr QChar lost(0xfffd);

// The one entry of folder that Qt reads as part, or nothing.
QByteArray entryReadAs(const QByteArray &folder, const QString &part)
{
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return {};
    QByteArray found;
    int matches = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (QFile::decodeName(name) == part && ++matches == 1)
            found = name;
    }
    ::closedir(listing);
    return matches == 1 ? found : QByteArray();
}

} // namespace

QString ToolkitFileName::resolve(const QString &path)
{
    if (!path.contains(lost))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'));
    QByteArray bytes;
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray part = FileName::toBytes(parts.at(i));
        if (parts.at(i).contains(lost)) {
            // The folder so far: "." before the first part, "/" after the empty one of "/…".
            part = entryReadAs(i == 0 ? QByteArray(".") : bytes.isEmpty() ? QByteArray("/") : bytes, parts.at(i));
            if (part.isEmpty())
                return path;
        }
        if (i > 0)
            bytes += '/';
        bytes += part;
    }
    return FileName::fromBytes(bytes);
}
