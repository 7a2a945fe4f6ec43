// SPDX-License-Identifier: GPL-3.0-or-later
// The window uploading a device of 2,000 records (about 500 s of messages) to 127.0.4.5
// (loopback), stopped from the window three seconds in, on the real clock and the real
// sender: `stopnow.py` runs it, receives the datagrams and times the process from outside.
//
// Usage: bench_stopnow close | button
//   close   closes the window and answers "Detener y cerrar";
//   button  presses Cancelar, a second later "Detener ya", then closes the window.
// Prints "answered <CLOCK_MONOTONIC nanoseconds> sent <messages sent by then>" at the
// answer, then "closed <nanoseconds>" once the window's event loop has ended.
#include "app/window/mainwindow.h"
#include "app/window/stopuploadquestion.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void answered(MainWindow &window)
{
    const qint64 at = monotonicNanoseconds();
    const int sent = window.statusBar()->findChild<QProgressBar *>()->value();
    std::printf("answered %lld sent %d\n", static_cast<long long>(at), sent);
    std::fflush(stdout);
}

void closeAndStop(MainWindow &window)
{
    window.close();
    auto *question = window.findChild<StopUploadQuestion *>();
    if (!question || !question->isVisible()) {
        std::fprintf(stderr, "no question\n");
        std::exit(1);
    }
    answered(window);
    question->stopButton()->click();
}

void pressTwice(MainWindow &window)
{
    auto *button = window.statusBar()->findChild<QPushButton *>(QStringLiteral("cancelarSubida"));
    button->click();
    QTimer::singleShot(1000, &window, [&window, button] {
        answered(window);
        button->click();
        window.close();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    if (mode != QLatin1String("close") && mode != QLatin1String("button")) {
        std::fprintf(stderr, "usage: bench_stopnow close | button\n");
        return 2;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("largo.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("5->t1:7\n").repeated(2000)) < 0 || !file.flush())
        return 1;
    file.close();

    MainWindow window({{QStringLiteral("127.0.4.1")}});
    if (!window.open_path(path))
        return 1;
    window.upload();
    QTimer::singleShot(3000, &window, [&window, &mode] {
        if (mode == QLatin1String("close"))
            closeAndStop(window);
        else
            pressTwice(window);
    });
    const int status = app.exec();
    std::printf("closed %lld\n", static_cast<long long>(monotonicNanoseconds()));
    std::fflush(stdout);
    return status;
}
