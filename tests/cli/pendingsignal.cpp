// SPDX-License-Identifier: GPL-3.0-or-later
// pending-signal SIGNAL PROGRAM ARGUMENT...: runs PROGRAM with SIGNAL (a number) already
// pending from before its first instruction. The signal is blocked and raised here, and
// both the mask and the pending signal outlive execv: the program meets it at the moment
// it lets the signal through, the earliest there is, every run.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const int number = std::atoi(argv[1]);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, number);
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0 || raise(number) != 0)
        return 2;
    execv(argv[2], argv + 2);
    std::perror("execv");
    return 2;
}
