// SPDX-License-Identifier: GPL-3.0-or-later
// The device map of 1,000 rules among 50 and among 250 devices: building the graph, laying
// it out with Graphviz and building and painting the window's scene, as the map does each
// time the text settles. Medians of 7 runs.
//
// Usage: bench_map
#include "mapview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 1,000 rules: each device sends to a few others and most receivers listen for what they
// are sent, as in a real installation, with a few rules that never meet.
QString document(int devices)
{
    QString text;
    const QStringList sensors = {"t1", "t2", "ax", "ay", "gx", "rz"};
    const QStringList actions = {"Vol[10,100]", "Onda1", "Frec2[3,90]", "Play", "Vol1[20]"};
    int rules = 0;
    for (int i = 0; rules < 1000; ++i) {
        const int from = 2 + i % devices;
        const int to = 2 + (i * 7 + 3) % devices;
        const QString sensor = sensors.at(i % sensors.size());
        if (i % 2 == 0) {
            text += QStringLiteral("%1->%2:%3\n").arg(from).arg(sensor).arg(to);
        } else {
            text += QStringLiteral("%1<-%2:%3@%4\n").arg(to).arg(sensor).arg(from).arg(actions.at(i % actions.size()));
        }
        ++rules;
    }
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int devices : {50, 250}) {
        const QString text = document(devices);
        std::vector<double> graphTimes, layoutTimes, sceneTimes, totals;
        int nodes = 0;
        int edges = 0;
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
            if (!GraphLayout::layout(graph, sizes, &layout, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            layoutTimes.push_back(timer.nsecsElapsed() / 1e6);
            // The window's scene, built and painted once, as the dock shows it.
            MapView view;
            view.resize(400, 600);
            QSignalSpy shown(&view, &MapView::shown);
            view.showText(text);
            shown.wait(30000);
            timer.restart();
            view.showText(text + QStringLiteral("# otra vez\n"));
            shown.wait(30000);
            const double sceneAndLayout = timer.nsecsElapsed() / 1e6;
            timer.restart();
            QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            QPainter onImage(&image);
            view.render(&onImage);
            onImage.end();
            sceneTimes.push_back(timer.nsecsElapsed() / 1e6);
            totals.push_back(graphTimes.back() + sceneAndLayout + sceneTimes.back());
            nodes = int(graph.nodes().size());
            edges = int(graph.edges().size());
        }
        std::printf("%d devices (%d nodes, %d edges, 1000 rules): graph and measures %.1f ms, layout %.1f ms, "
                    "paint %.1f ms; graph, layout, scene and paint %.1f ms\n",
                    devices, nodes, edges, median(graphTimes), median(layoutTimes), median(sceneTimes), median(totals));
    }
    return 0;
}
