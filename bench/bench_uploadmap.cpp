// SPDX-License-Identifier: GPL-3.0-or-later
// The upload drawn on the device map, from the window: how long the window's thread is held
// while many devices report side by side, and a window to look at.
//
// Usage: bench_uploadmap [--devices N] [--serial] [--hidden-map] [--refuse ID] [--list]
//                        [--fit] [--stay] [--dark]
// Every datagram is handed to a sender that keeps nothing (no network); the clock is the
// real one, so the upload is paced as in the program. Each event the window's thread
// dispatches is timed from outside the handlers (QApplication::notify, outermost calls
// only), from Subir to the end of the upload; Subir's own event, which saves, verifies and
// starts, is given apart. --refuse makes one device's sender refuse its second message,
// --list opens "Dispositivos sin programar" at the end, --stay keeps the window open,
// --dark gives it a dark palette. --fit shows the whole map ("Ajustar"), so that every
// device's badge is painted at each change.
#include "timedapplication.h"
#include "app/editor/ruleeditor.h"
#include "app/map/mappanelmaker.h"
#include "app/map/mapview.h"
#include "app/window/mainwindow.h"
#include "base/timesource.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Devices 2, 3, ...: each sends two sensors to the next one, every third one listens to the
// first.
QString document(int devices)
{
    QString text;
    for (int id = 2; id < 2 + devices; ++id) {
        const int next = id + 1 < 2 + devices ? id + 1 : 2;
        text += QStringLiteral("%1->t1,ax:%2\n").arg(id).arg(next);
        if (id % 3 == 0)
            text += QStringLiteral("%1<-t1:%2@Vol[10,100]\n").arg(next).arg(id);
    }
    return text;
}

class QuietSender : public DatagramSender
{
public:
    explicit QuietSender(int refused) : m_refused(refused) {}
    bool open(const QString &address, quint16, QString *) override
    {
        m_refusing = address.section(QLatin1Char('.'), 3).toInt() == m_refused;
        return true;
    }
    bool send(const OscMessage &, QString *error) override
    {
        if (m_refusing && ++m_sent == 2) {
            *error = QStringLiteral("no hay ruta hasta el equipo");
            return false;
        }
        return true;
    }
    void close() override {}

private:
    int m_refused;
    bool m_refusing = false;
    int m_sent = 0;
};

class Window : public MainWindow
{
public:
    explicit Window(int refused) : MainWindow({{QStringLiteral("127.0.4.1")}}), m_refused(refused) {}

protected:
    std::unique_ptr<DatagramSender> create_sender() override { return std::make_unique<QuietSender>(m_refused); }
    // The map made in this process, to reach into it.
    const MapPanelFactory *load_map(QString *) override { return &m_mapMaker; }

private:
    int m_refused;
    MapPanelMaker m_mapMaker{TimeSource::steady()};
};

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int devices = TimedApplication::option(arguments, QStringLiteral("--devices"), 253);
    const int refused = TimedApplication::option(arguments, QStringLiteral("--refuse"), -1);
    const bool serial = arguments.contains(QStringLiteral("--serial"));
    const bool hiddenMap = arguments.contains(QStringLiteral("--hidden-map"));
    const bool stay = arguments.contains(QStringLiteral("--stay"));
    const bool list = arguments.contains(QStringLiteral("--list"));
    const bool fitted = arguments.contains(QStringLiteral("--fit"));
    if (arguments.contains(QStringLiteral("--dark"))) {
        QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
        QApplication::setPalette(dark);
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mapa.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document(devices).toUtf8()) < 0 || !file.flush())
        return 1;
    file.close();

    Window window(refused);
    window.setGeometry(0, 0, 1280, 800);
    window.open_path(path);
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("Programar en paralelo"))
            action->setChecked(!serial);
    }
    if (!hiddenMap) {
        window.findChild<QDockWidget *>(QStringLiteral("mapa"))->toggleViewAction()->trigger();
        auto *map = window.findChild<MapView *>();
        QSignalSpy shown(map, &MapView::shown);
        if (!shown.wait(120000)) {
            std::fprintf(stderr, "the map was not drawn\n");
            return 1;
        }
        if (fitted)
            map->fit();
    }

    double subir = 0;
    QElapsedTimer total;
    QObject::connect(&window, &MainWindow::busy_changed, [&](bool busy) {
        if (busy)
            return;
        app.timing = false;
        std::vector<double> events = app.events;
        std::sort(events.begin(), events.end());
        std::printf("%d devices, %s, map %s: upload %.3f s, Subir's event %.2f ms, %zu other events, "
                    "median %.3f ms, longest %.2f ms\n",
                    devices, serial ? "one after another" : "side by side",
                    hiddenMap ? "hidden"
                    : fitted  ? "shown whole"
                              : "shown",
                    total.nsecsElapsed() / 1e9, subir, events.size(), events.empty() ? 0 : events[events.size() / 2],
                    events.empty() ? 0 : events.back());
        if (list) {
            if (auto *count = window.statusBar()->findChild<QToolButton *>(QStringLiteral("sinProgramar")))
                count->click();
        }
        if (!stay)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    QTimer::singleShot(300, [&] {
        total.start();
        QElapsedTimer timer;
        timer.start();
        window.upload();
        subir = timer.nsecsElapsed() / 1e6;
        app.events.clear();
        app.timing = true;
    });
    return app.exec();
}
