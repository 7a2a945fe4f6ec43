// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM counted from the program's first instruction, and turned into a signal
// of the event loop once there is one.
#include "cli/interruptwatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t arrived = 0;

void onInterrupt(int)
{
    const int saved = errno;
    arrived = 1;
    const char byte = 1;
    if (pipeEnds[1] >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(pipeEnds[1], &byte, 1);
    }
    errno = saved;
}

sigset_t interruptSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void setAction(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

void InterruptWatch::install()
{
    // Without the pipe an interrupt is still remembered; only the event loop would not hear it.
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        pipeEnds[0] = pipeEnds[1] = -1;
    setAction(onInterrupt);
    letGo();
}

void InterruptWatch::uninstall()
{
    setAction(SIG_DFL);
}

void InterruptWatch::holdAcrossExec()
{
    const sigset_t set = interruptSignals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void InterruptWatch::letGo()
{
    const sigset_t set = interruptSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool InterruptWatch::pending()
{
    return arrived != 0;
}

InterruptWatch::InterruptWatch(QObject *parent) : QObject(parent)
{
    if (pipeEnds[0] < 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InterruptWatch::drain);
}

// The handler stays: an interrupt after the watch is gone is still counted, not fatal.
InterruptWatch::~InterruptWatch() = default;

void InterruptWatch::drain()
{
    char bytes[16];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i)
            emit interrupted(++m_count);
    }
}
