// SPDX-License-Identifier: GPL-3.0-or-later
// Writing all of a buffer to a file descriptor, however many calls the system needs.
#pragma once

#include <QtGlobal>

class FullWrite
{
public:
    // True once every byte is written; false with errno set at the first failure. A call
    // that writes nothing fails with stuckError, as the system gives no reason for it.
    static bool to(int fd, const char *data, qint64 size, int stuckError);
};
