// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the window exactly as the program does and reports, at its first expose, the
// milliseconds since the launcher's timestamp and the peak memory so far; then quits.
// With "bare" after the timestamp it starts a plain QMainWindow holding one QPlainTextEdit
// instead, in the same way, for comparison.
#include "app/window/fontconfigpreload.h"
#include "app/window/mainwindow.h"
#include "app/window/startup.h"

#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QWindow>

#include <cstdio>
#include <sys/resource.h>

namespace {

class FirstExpose : public QObject
{
public:
    explicit FirstExpose(qint64 launchedMs) : m_launchedMs(launchedMs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow *>(watched) && !m_done) {
            m_done = true;
            rusage usage = {};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%lld %ld\n", QDateTime::currentMSecsSinceEpoch() - m_launchedMs, usage.ru_maxrss);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    qint64 m_launchedMs;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // argv[1]: the launcher's time in milliseconds since the epoch, taken just before exec.
    const qint64 launched = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;
    FontConfigPreload fonts;
    Startup::prepareEnvironment();
    QApplication app(argc, argv);
    Startup::configure(app);
    fonts.wait();
    FirstExpose probe(launched);
    app.installEventFilter(&probe);
    if (argc > 2 && QByteArray(argv[2]) == "bare") {
        QMainWindow bare;
        bare.setCentralWidget(new QPlainTextEdit);
        bare.resize(800, 600);
        bare.show();
        return app.exec();
    }
    MainWindow window;
    return app.exec();
}
