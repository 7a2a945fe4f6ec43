// SPDX-License-Identifier: GPL-3.0-or-later
// What tells one state of a file on disk from another: its device, inode, size and
// modification time.
#pragma once

#include <QString>
#include <QtGlobal>

// Another program's save shows in one of the four: an editor that writes a new file and
// renames it over the old one gives a new inode; an append or a rewrite in place moves the
// size or the time. What does not show: a rewrite in place of the same size within the file
// system's tick of the clock (a few milliseconds) after the time known. The time of the last
// status change is left out on purpose: a new hard link or a change of mode moves it and
// leaves the text as it was.
class FileIdentity
{
public:
    // A file that is not there (or cannot be looked at).
    FileIdentity() = default;
    // The file at path now, symbolic links followed, as a save through them writes it.
    static FileIdentity of(const QString &path);

    bool exists() const { return m_exists; }
    // Same device and inode: the same file, whatever its text.
    bool sameFileAs(const FileIdentity &other) const;

    bool operator==(const FileIdentity &other) const;
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }

private:
    bool m_exists = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
};
