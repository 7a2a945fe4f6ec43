// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fullwrite.h"

#include <cerrno>
#include <unistd.h>

bool FullWrite::to(int fd, const char *data, qint64 size, int stuckError)
{
    while (size > 0) {
        // At most 1 GiB a call: larger counts are cut short by the system anyway.
        const ssize_t written = ::write(fd, data, size_t(qMin<qint64>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = stuckError;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
