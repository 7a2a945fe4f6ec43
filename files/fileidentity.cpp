// SPDX-License-Identifier: GPL-3.0-or-later
// What tells one state of a file on disk from another.
#include "files/fileidentity.h"

#include "base/filename.h"

#include <sys/stat.h>

FileIdentity FileIdentity::of(const QString &path)
{
    FileIdentity identity;
    struct stat status = {};
    // Any failure of stat, a denied folder as much as a missing file, ends in the same default
    // identity; errno is not passed on.
    if (path.isEmpty() || ::stat(FileName::toBytes(path).constData(), &status) != 0)
        return identity;
    identity.m_exists = true;
    identity.m_device = quint64(status.st_dev);
    identity.m_inode = quint64(status.st_ino);
    identity.m_size = qint64(status.st_size);
    identity.m_modifiedSeconds = qint64(status.st_mtim.tv_sec);
    identity.m_modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    return identity;
}

bool FileIdentity::sameFileAs(const FileIdentity &other) const
{
    // Without the two m_exists tests, a pair of missing files would match on their zero device and
    // inode.
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode;
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    // Two missing files are equal here, though sameFileAs() denies it; one missing and one present
    // differ.
    if (!m_exists || !other.m_exists)
        return m_exists == other.m_exists;
    // Times are compared for equality, not order, so a file put back with an older time also
    // differs.
    return sameFileAs(other) && m_size == other.m_size && m_modifiedSeconds == other.m_modifiedSeconds
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds;
}
