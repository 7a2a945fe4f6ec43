// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM counted from the program's first instruction, and turned into a signal
// of the event loop once there is one.
#pragma once

#include <QObject>

class QSocketNotifier;

// The handler only writes a byte to a pipe (all a signal handler may safely do). Until a
// watch exists, an interrupt is only remembered (pending()), and each command asks at the
// points where it can stop; a watch reads the pipe in the event loop and emits
// interrupted() with how many interrupts have come so far, those before it included.
class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    // The first thing main does, before the application object or any file: from here on
    // an interrupt never ends the process with the signal's default action. It also lets
    // through the signals holdAcrossExec() held, which then arrive here.
    static void install();
    // Gives the signals back their default action (for the language server, which an
    // editor ends with SIGTERM); an interrupt that came before stays pending.
    static void uninstall();
    // Holds the two signals back while this process becomes another program (execv keeps
    // them pending and blocked, and that program's install() takes them); letGo() undoes
    // it when the exec failed.
    static void holdAcrossExec();
    static void letGo();

    // True when an interrupt has arrived, even before the event loop has seen it.
    static bool pending();

    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    int count() const { return m_count; }

signals:
    void interrupted(int count);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
    int m_count = 0;
};
