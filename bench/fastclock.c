// SPDX-License-Identifier: GPL-3.0-or-later
// For benchmarks only, preloaded into qcfc (LD_PRELOAD): the monotonic clock runs FASTCLOCK
// times as fast, and every poll() waits that many times less, so that a real upload (real
// datagrams, its real pacing code) of millions of messages ends in a minute instead of weeks.
// The program is not changed, only the time it is shown.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>

static long long factor = 1;
static long long origin = -1;

static void setUp(void)
{
    const char *text = getenv("FASTCLOCK");
    factor = text ? atoll(text) : 1;
    if (factor < 1)
        factor = 1;
}

int clock_gettime(clockid_t id, struct timespec *ts)
{
    static int (*real)(clockid_t, struct timespec *);
    if (!real) {
        real = (int (*)(clockid_t, struct timespec *))dlsym(RTLD_NEXT, "clock_gettime");
        setUp();
    }
    const int result = real(id, ts);
    if (result != 0 || (id != CLOCK_MONOTONIC && id != CLOCK_MONOTONIC_COARSE && id != CLOCK_MONOTONIC_RAW
                        && id != CLOCK_BOOTTIME))
        return result;
    long long ns = ts->tv_sec * 1000000000LL + ts->tv_nsec;
    if (origin < 0)
        origin = ns;
    ns = origin + (ns - origin) * factor;
    ts->tv_sec = ns / 1000000000LL;
    ts->tv_nsec = ns % 1000000000LL;
    return 0;
}

int poll(struct pollfd *fds, nfds_t count, int timeout)
{
    static int (*real)(struct pollfd *, nfds_t, int);
    if (!real) {
        real = (int (*)(struct pollfd *, nfds_t, int))dlsym(RTLD_NEXT, "poll");
        setUp();
    }
    if (timeout > 0)
        timeout = (int)(timeout / factor);
    return real(fds, count, timeout);
}
