// SPDX-License-Identifier: GPL-3.0-or-later
// "Dispositivos virtuales" under a whole installation: the window's virtual devices take a
// parallel upload of every device, and the dock follows them; against the same upload handed
// to a sender that keeps nothing.
//
// Usage: bench_virtualdock [--devices N] [--rules R] [--quiet] [--map] [--stay]
// N devices from 2 (253 by default) share about R rules (10,000), half send rules, half
// receive rules. The virtual devices listen on 127.0.5.N:12000 (loopback only). --quiet
// leaves them out: the datagrams go to a sender that keeps nothing. --map shows the map
// during the upload. The clock is the real one, so the upload is paced as in the program.
// Each event the window's thread dispatches is timed from outside the handlers, from Subir
// to the end of the upload; the processor time is the whole process's over the same span.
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
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

QString document(int devices, int rules)
{
    const int each = qMax(2, rules / devices);
    QString text;
    for (int id = 2; id < 2 + devices; ++id) {
        for (int i = 0; i < each / 2; ++i)
            text += QStringLiteral("%1->t%2:%3\n").arg(id).arg(i % 7 + 1).arg(2 + (id + i) % devices);
        for (int i = 0; i < each - each / 2; ++i)
            text += QStringLiteral("%1<-t%2:%3@Vol[10,100]\n").arg(id).arg(i % 7 + 1).arg(2 + (id + i + 1) % devices);
    }
    return text;
}

class QuietSender : public DatagramSender
{
public:
    bool open(const QString &, quint16, QString *) override { return true; }
    bool send(const OscMessage &, QString *) override { return true; }
    void close() override {}
};

class Window : public MainWindow
{
public:
    Window() : MainWindow({{QStringLiteral("127.0.6.1")}}) {}

protected:
    std::unique_ptr<DatagramSender> create_sender() override { return std::make_unique<QuietSender>(); }
    QString virtual_network() override { return QStringLiteral("127.0.5."); }
    const MapPanelFactory *load_map(QString *) override { return &m_mapMaker; }

private:
    MapPanelMaker m_mapMaker{TimeSource::steady()};
};


double processorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QAction *action(QMainWindow &window, const QString &text)
{
    for (QAction *candidate : window.findChildren<QAction *>()) {
        if (candidate->text() == text && !candidate->menu())
            return candidate;
    }
    return nullptr;
}

// What the dock's rows say at the end: how many read "programado", and the shortest gap
// any of them shows.
QString dockSummary(QMainWindow &window)
{
    const auto *rows = window.findChild<QTreeWidget *>(QStringLiteral("filasVirtuales"));
    if (!rows)
        return QStringLiteral("no dock");
    int programmed = 0;
    double shortest = -1;
    for (int row = 0; row < rows->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = rows->topLevelItem(row);
        programmed += item->text(1) == QStringLiteral("programado");
        const double gap = item->text(3).section(QLatin1Char(' '), 0, 0).replace(QLatin1Char(','), '.').toDouble();
        if (shortest < 0 || gap < shortest)
            shortest = gap;
    }
    return QStringLiteral("%1 of %2 rows programado, shortest gap shown %3 ms")
        .arg(programmed)
        .arg(rows->topLevelItemCount())
        .arg(shortest, 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int devices = TimedApplication::option(arguments, QStringLiteral("--devices"), 253);
    const int rules = TimedApplication::option(arguments, QStringLiteral("--rules"), 10000);
    const bool quiet = arguments.contains(QStringLiteral("--quiet"));
    const bool map = arguments.contains(QStringLiteral("--map"));
    const bool stay = arguments.contains(QStringLiteral("--stay"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ensayo.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document(devices, rules).toUtf8()) < 0 || !file.flush())
        return 1;
    file.close();

    Window window;
    window.setGeometry(0, 0, 1280, 800);
    window.open_path(path);
    action(window, QStringLiteral("Programar en paralelo"))->setChecked(true);
    if (map) {
        window.findChild<QDockWidget *>(QStringLiteral("mapa"))->toggleViewAction()->trigger();
        QSignalSpy shown(window.findChild<MapView *>(), &MapView::shown);
        if (!shown.wait(120000))
            return 1;
    }
    if (!quiet) {
        action(window, QStringLiteral("Dispositivos virtuales"))->trigger();
        if (!window.network().startsWith(QLatin1String("127.0.5."))) {
            std::fprintf(stderr, "the virtual devices did not start\n");
            return 1;
        }
    }

    QElapsedTimer total;
    double processor = 0;
    QObject::connect(&window, &MainWindow::busy_changed, [&](bool busy) {
        if (busy)
            return;
        app.timing = false;
        const double span = total.nsecsElapsed() / 1e9;
        const double used = processorSeconds() - processor;
        std::vector<double> events = app.events;
        std::sort(events.begin(), events.end());
        std::printf("%d devices, %d rules, %s%s: upload %.3f s, processor %.3f s (%.1f %%), %zu events, "
                    "median %.3f ms, longest %.2f ms",
                    devices, rules, quiet ? "no virtual devices" : "virtual devices", map ? ", map shown" : "", span,
                    used, 100 * used / span, events.size(), events.empty() ? 0 : events[events.size() / 2],
                    events.empty() ? 0 : events.back());
        // The last datagrams are read once the events in hand are handled.
        QTimer::singleShot(50, &app, [&] {
            std::printf("%s%s\n", quiet ? "" : "; ", quiet ? "" : qPrintable(dockSummary(window)));
            if (!stay)
                QCoreApplication::quit();
        });
    });
    QTimer::singleShot(300, [&] {
        total.start();
        processor = processorSeconds();
        window.upload();
        app.events.clear();
        app.timing = true;
    });
    return app.exec();
}
