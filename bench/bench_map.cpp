// SPDX-License-Identifier: GPL-3.0-or-later
// The device map of made-up installations: 15, 60 and 253 devices sending to three others
// each, laid out in this process and in the window's worker with a probe timing the
// window's event loop; 2,000 copies of one rule; 253 devices all to all opening in the
// table. Medians of 7 runs. With "shot FILE DEVICES map|table [LINE [legend]]", a 1280 ×
// 800 window with the dock open (the cursor on LINE, the legend shown), grabbed into FILE
// once the map is drawn.
//
// Usage: bench_map [shot FILE DEVICES map|table [LINE [legend]]]
#include "installationtext.h"
#include "app/editor/ruleeditor.h"
#include "app/map/mapdock.h"
#include "app/map/mappanelmaker.h"
#include "app/map/mapview.h"
#include "app/window/mainwindow.h"
#include "base/timesource.h"
#include "map/graphlayout.h"
#include "map/mappainter.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest time the event loop went without running a 1 ms timer, while it runs.
class StallProbe
{
public:
    StallProbe()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.nsecsElapsed() / 1e6);
            m_clock.restart();
        });
        m_clock.start();
        m_timer.start();
    }
    double longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_longest = 0;
};

void inProcess(const char *name, const QString &text)
{
    std::vector<double> graphTimes, layoutTimes;
    int nodes = 0, edges = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const DeviceGraph graph = DeviceGraph::fromText(text);
        const MapPainter painter;
        const GraphLayout::Sizes sizes = painter.measure(graph);
        graphTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        MapLayout layout;
        QString error;
        if (!GraphLayout::layout(graph, sizes, &layout, &error, 0.9) && GraphLayout::drawable(graph))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        layoutTimes.push_back(timer.nsecsElapsed() / 1e6);
        nodes = int(graph.nodes().size());
        edges = int(graph.edges().size());
    }
    std::printf("%-22s %4d nodes %5d edges: graph and measures %7.1f ms, layout %7.1f ms\n", name, nodes, edges,
                median(graphTimes), median(layoutTimes));
}

// From the text to the map (or table) on screen, in a dock-sized view, and the longest stall.
void inWindow(const char *name, const QString &text)
{
    std::vector<double> totals, stalls;
    for (int run = 0; run < 7; ++run) {
        MapDock dock(TimeSource::steady());
        dock.resize(537, 640);
        dock.show();
        QSignalSpy working(dock.mapView(), &MapView::workingChanged);
        StallProbe probe;
        QElapsedTimer timer;
        timer.start();
        // Each run a text of its own, as typing gives.
        dock.mapView()->showText(text + QStringLiteral("# %1\n").arg(run));
        while (dock.mapView()->isWorking())
            working.wait(30000);
        // The first paint of what is shown.
        dock.repaint();
        totals.push_back(timer.nsecsElapsed() / 1e6);
        stalls.push_back(probe.longest());
    }
    std::printf("%-22s in the window: text to screen %7.1f ms, longest stall %5.1f ms (worst of 7: %5.1f ms)\n", name,
                median(totals), median(stalls), *std::max_element(stalls.begin(), stalls.end()));
}

// The window with the map made in this process, to reach into it.
class MapWindow : public MainWindow
{
protected:
    const MapPanelFactory *load_map(QString *) override { return &m_mapMaker; }

private:
    MapPanelMaker m_mapMaker{TimeSource::steady()};
};

int shot(const QString &file, int devices, bool table, int cursorLine, bool legend)
{
    MapWindow window;
    window.resize(1280, 800);
    window.show();
    auto *dock = window.findChild<QDockWidget *>(QStringLiteral("mapa"));
    window.editor()->setText(table ? InstallationText::allToAll(devices)
                                   : InstallationText::threeDestinations(devices));
    dock->toggleViewAction()->trigger();
    auto *content = window.findChild<MapDock *>();
    QSignalSpy changed(content->mapView(), &MapView::graphChanged);
    changed.wait(20000);
    while (content->mapView()->isWorking())
        changed.wait(20000);
    content->showTable(table);
    content->mapView()->fit();
    if (cursorLine > 0)
        window.editor()->setTextCursor(window.editor()->cursorAtLine(cursorLine));
    if (legend) {
        for (QToolButton *button : content->findChildren<QToolButton *>()) {
            if (button->text() == QLatin1String("Leyenda"))
                button->click();
        }
    }
    QSignalSpy settle(content, &QObject::destroyed);
    settle.wait(500);
    if (!window.grab().save(file))
        return 1;
    std::printf("fit scale %.2f\n", content->mapView()->transform().m11());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 5 && arguments.at(1) == QLatin1String("shot"))
        return shot(arguments.at(2), arguments.at(3).toInt(), arguments.at(4) == QLatin1String("table"),
                    arguments.value(5).toInt(), arguments.value(6) == QLatin1String("legend"));
    const QString repeated = QStringLiteral("5->t1:7\n").repeated(2000);
    inProcess("15 devices", InstallationText::threeDestinations(15));
    inProcess("60 devices", InstallationText::threeDestinations(60));
    inProcess("253 devices", InstallationText::threeDestinations(253));
    inProcess("2,000 identical lines", repeated);
    inProcess("253 all to all", InstallationText::allToAll(253));
    inWindow("15 devices", InstallationText::threeDestinations(15));
    inWindow("60 devices", InstallationText::threeDestinations(60));
    inWindow("253 devices", InstallationText::threeDestinations(253));
    inWindow("2,000 identical lines", repeated);
    inWindow("253 all to all", InstallationText::allToAll(253));
    return 0;
}
