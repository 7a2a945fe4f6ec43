// SPDX-License-Identifier: GPL-3.0-or-later
// The application object of the window's benchmarks: while timing, how long each outermost
// event's dispatch took, which is how long the window could not answer.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <vector>

class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool timing = false;
    std::vector<double> events; // milliseconds, outermost dispatches while timing

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!timing || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        events.push_back(timer.nsecsElapsed() / 1e6);
        --m_depth;
        return result;
    }

    // A whole-number option's value from the command line, or fallback.
    static int option(const QStringList &arguments, const QString &name, int fallback)
    {
        const int at = int(arguments.indexOf(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
    }

private:
    int m_depth = 0;
};
