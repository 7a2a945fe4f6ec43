// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that takes no new file while this object lives, for the calling thread, also when
// the tests run as root: its mode leaves writing out, and root's power to write past a mode
// (CAP_DAC_OVERRIDE) is set aside from the thread's effective capabilities meanwhile.
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class LockedFolder
{
public:
    explicit LockedFolder(const QString &path) : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                        | QFile::ReadOther | QFile::ExeOther);
        m_hadOverride = setOverride(false);
    }
    ~LockedFolder()
    {
        if (m_hadOverride)
            setOverride(true);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    // Whether a new file is now refused there, as it is for a user without the right.
    bool refuses() const
    {
        const QByteArray probe = QFile::encodeName(m_path + QStringLiteral("/.probe"));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == EACCES;
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }

private:
    // Sets CAP_DAC_OVERRIDE on or off in the thread's effective set; whether it was on before.
    static bool setOverride(bool on)
    {
        __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        const __u32 bit = 1u << CAP_DAC_OVERRIDE;
        const bool was = (data[0].effective & bit) != 0;
        data[0].effective = on ? data[0].effective | (data[0].permitted & bit) : data[0].effective & ~bit;
        ::syscall(SYS_capset, &header, data);
        return was;
    }

    QString m_path;
    bool m_hadOverride = false;
};
