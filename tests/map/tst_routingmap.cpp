// SPDX-License-Identifier: GPL-3.0-or-later
// The map's dashed edges are the routing warnings: the same rules never meet in both.
#include "installationtext.h"
#include "language/nametables.h"
#include "language/routingcheck.h"
#include "map/devicegraph.h"

#include <QtTest>

#include <map>

namespace {

const QChar enDash(0x2013);

QString sensorNames(int mask)
{
    QStringList names;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            names << NameTables::sensors().at(sensor);
    }
    return names.join(',');
}

// A pair of nodes by their labels, and what is drawn on it.
using Pairs = std::map<QString, int>;

QStringList listed(const Pairs &pairs)
{
    QStringList lines;
    for (const auto &entry : pairs)
        lines << entry.first + ": " + sensorNames(entry.second);
    return lines;
}

// The dashed edges the warnings call for: the sender to the receiver of an unfed receive
// rule, the sender to the destination, one device or a range's node, of unheard sensors.
Pairs fromWarnings(const QVector<RoutingCheck::Warning> &warnings)
{
    Pairs pairs;
    for (const RoutingCheck::Warning &warning : warnings) {
        const QString to = warning.isRange() ? QString::number(warning.device) + enDash + QString::number(warning.last)
                                             : QString::number(warning.device);
        pairs[QString::number(warning.sender) + " -> " + to] |= warning.sensors;
    }
    return pairs;
}

Pairs edgesOf(const DeviceGraph &graph, bool dashed)
{
    Pairs pairs;
    for (const DeviceGraph::Edge &edge : graph.edges()) {
        if (edge.warning == dashed)
            pairs[graph.nodes().at(edge.from).label + " -> " + graph.nodes().at(edge.to).label] |= edge.sensors;
    }
    return pairs;
}

// The installation of many devices whose receivers take t1 from their senders, never ax.
QString onlyT1Taken(int devices)
{
    QStringList lines = InstallationText::threeDestinations(devices).split('\n');
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString &line) { return line.contains("<-ax:"); }),
                lines.end());
    return lines.join('\n');
}

} // namespace

class TestRoutingMap : public QObject
{
    Q_OBJECT
private slots:
    void dashedEdgesAreTheWarnings_data();
    void dashedEdgesAreTheWarnings();
};

void TestRoutingMap::dashedEdgesAreTheWarnings_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("dashed");
    QTest::newRow("a sensor one device never takes") << "5->t1,ax:7\n7<-t1:5@Vol\n" << 1 << 1;
    QTest::newRow("a device and a range, each short of one sensor")
        << "5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n" << 2 << 2;
    QTest::newRow("a small range that takes nothing") << "5->t1:7-9\n" << 1 << 1;
    QTest::newRow("a range one member hears") << "5->t1:7-9\n8<-t1:5@Vol\n" << 0 << 0;
    QTest::newRow("one descending range from two senders") << "5->t1:9-3\n6->ax:9-3\n4<-t1:5@Vol\n" << 1 << 1;
    QTest::newRow("unfed and unheard on one pair") << "5->ax:7\n7<-t1:5@Vol\n" << 2 << 1;
    QTest::newRow("repeated rules") << "5->t1:7\n5->t1:7\n7<-ax:5@Play\n5->t1:7-9\n" << 4 << 2;
    QTest::newRow("destinations that overlap") << "5->t1:7,7-9,8\n8<-t1:5@Vol\n" << 1 << 1;
    QTest::newRow("IDs that are no host address") << "0->t1:7\n7<-t1:0@Vol\n999->ax:7\n" << 1 << 1;
    QTest::newRow("both ways, one of them unheard") << "5->t1:7\n7->t1,t2:5\n7<-t1:5@Vol\n5<-t1:7@Play\n" << 1 << 1;
    QTest::newRow("253 devices whose receivers take t1 and never ax") << onlyT1Taken(253) << 759 << 759;
    QTest::newRow("all to all over one range") << InstallationText::allToAll(20) << 0 << 0;
    QTest::newRow("a receive from each side of a range")
        << "5->t1:10-20\n10<-ax:5@Vol\n20<-t2:5@Vol\n15<-t1:6@Vol\n" << 4 << 4;
    // clang-format on
}

void TestRoutingMap::dashedEdgesAreTheWarnings()
{
    QFETCH(QString, text);
    QFETCH(int, warnings);
    QFETCH(int, dashed);
    const QVector<RoutingCheck::Warning> found = RoutingCheck::check(text);
    const DeviceGraph graph = DeviceGraph::fromText(text);
    QVERIFY(graph.verified());
    QCOMPARE(found.size(), warnings);
    QCOMPARE(listed(edgesOf(graph, true)), listed(fromWarnings(found)));
    QCOMPARE(int(edgesOf(graph, true).size()), dashed);
    // What is drawn solid is never what a warning names.
    const Pairs solid = edgesOf(graph, false);
    for (const auto &entry : fromWarnings(found)) {
        const auto same = solid.find(entry.first);
        QVERIFY2(same == solid.end() || (same->second & entry.second) == 0, qPrintable(entry.first));
    }
}

QTEST_GUILESS_MAIN(TestRoutingMap)
#include "tst_routingmap.moc"
