// SPDX-License-Identifier: GPL-3.0-or-later
// The device map: its graph from rule texts, its layout by Graphviz, its drawing as SVG and
// its text in Graphviz's language.
#include "devicegraph.h"
#include "graphlayout.h"
#include "mappainter.h"

#include <graphviz/cgraph.h>

#include <QGuiApplication>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// "5 [filled]", "0 [filled, invalid]", "9–12 [range]" for every node.
QStringList nodes(const DeviceGraph &graph)
{
    QStringList found;
    for (const DeviceGraph::Node &node : graph.nodes()) {
        QStringList marks;
        if (node.kind == DeviceGraph::Node::Kind::Range)
            marks << "range";
        if (node.programmed)
            marks << "filled";
        if (node.invalid)
            marks << "invalid";
        found << node.label + (marks.isEmpty() ? QString() : " [" + marks.join(", ") + "]");
    }
    found.sort();
    return found;
}

// "5 -> 7: t1,ax", with " (dashed)" for warnings.
QStringList edges(const DeviceGraph &graph)
{
    QStringList found;
    for (const DeviceGraph::Edge &edge : graph.edges()) {
        found << graph.nodes().at(edge.from).label + " -> " + graph.nodes().at(edge.to).label + ": " + edge.label
                + (edge.warning ? " (dashed)" : "");
    }
    found.sort();
    return found;
}

const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

class TestDeviceMap : public QObject
{
    Q_OBJECT
private slots:
    void graphs_data();
    void graphs();
    void textThatDoesNotVerify();
    void firstLinesAndRecords();
    void layoutKeepsLabelsApart();
    void svgParsesBack();
    void dotParsesBack();
};

void TestDeviceMap::graphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("edges");
    QTest::newRow("the worked example")
        << example << QStringList{"5 [filled]", "7 [filled]", "9 [filled]", QString::fromUtf8("9–12 [range]")}
        << QStringList{"5 -> 7: t1,ax", QString::fromUtf8("5 -> 7: t1 → Vol [10,100]"),
                       QString::fromUtf8("5 -> 9: ax → Onda1"), QString::fromUtf8("5 -> 9–12: t1,ax")};
    QTest::newRow("a range of three is drawn device by device")
        << "5->t1:7-9\n7<-t1:5@Vol\n8<-t1:5@Vol\n9<-t1:5@Vol\n"
        << QStringList{"5 [filled]", "7 [filled]", "8 [filled]", "9 [filled]"}
        << QStringList{"5 -> 7: t1", "5 -> 7: t1 → Vol", "5 -> 8: t1", "5 -> 8: t1 → Vol", "5 -> 9: t1",
                       "5 -> 9: t1 → Vol"};
    QTest::newRow("one range node for the same range, descending as written")
        << "5->t1:9-3\n6->ax:9-3\n" << QStringList{"5 [filled]", "6 [filled]", QString::fromUtf8("9–3 [range]")}
        << QStringList{QString::fromUtf8("5 -> 9–3: t1 (dashed)"), QString::fromUtf8("6 -> 9–3: ax (dashed)")};
    QTest::newRow("warnings dashed, destinations only outlined")
        << "5->t1:8\n7<-t1:5@Vol\n" << QStringList{"5 [filled]", "7 [filled]", "8"}
        << QStringList{"5 -> 7: t1 → Vol (dashed)", "5 -> 8: t1 (dashed)"};
    QTest::newRow("IDs that are no host address")
        << "0->t1:7\n7<-t1:0@Vol\n999->ax:7\n" << QStringList{"0 [filled, invalid]", "7 [filled]", "999 [filled, invalid]"}
        << QStringList{"0 -> 7: t1", "0 -> 7: t1 → Vol", "999 -> 7: ax (dashed)"};
    QTest::newRow("comments only") << "# nada\n" << QStringList{} << QStringList{};
}

void TestDeviceMap::graphs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, edges);
    const DeviceGraph graph = DeviceGraph::fromText(text);
    QVERIFY(graph.verified());
    nodes.sort();
    edges.sort();
    QCOMPARE(::nodes(graph), nodes);
    QCOMPARE(::edges(graph), edges);
}

void TestDeviceMap::textThatDoesNotVerify()
{
    const DeviceGraph graph = DeviceGraph::fromText(QStringLiteral("5->t1:7\n5->T1:7\n"));
    QVERIFY(!graph.verified());
    QVERIFY(graph.nodes().isEmpty());
}

void TestDeviceMap::firstLinesAndRecords()
{
    const DeviceGraph graph = DeviceGraph::fromText(QStringLiteral("# x\n9<-ax:5@Onda1\n5->t1:9\n9->ax:5\n"));
    QCOMPARE(graph.nodes().at(graph.nodeOf(5)).firstLine, 3);
    QCOMPARE(graph.nodes().at(graph.nodeOf(9)).firstLine, 2);
    QCOMPARE(graph.recordsOf(9), QString::fromUtf8("envía: [0, 128, 5, 5, 0, 0, 0, 0]\nrecibe: [7, 5, 10, 255, 255]"));
    QCOMPARE(graph.edges().first().rule, QStringLiteral("9<-ax:5@Onda1"));
}

// Every label lies where the layout put it, none over another or over a node.
void TestDeviceMap::layoutKeepsLabelsApart()
{
    const DeviceGraph graph = DeviceGraph::fromText(example);
    const MapPainter painter;
    MapLayout layout;
    QString error;
    QVERIFY2(GraphLayout::layout(graph, painter.measure(graph), &layout, &error), qPrintable(error));
    QCOMPARE(layout.nodes.size(), graph.nodes().size());
    QCOMPARE(layout.edges.size(), graph.edges().size());
    QVector<QRectF> boxes = layout.nodes;
    for (const MapLayout::Edge &edge : layout.edges) {
        QVERIFY(edge.path.size() >= 4);
        QVERIFY(edge.arrow);
        boxes.append(edge.label);
    }
    for (int i = 0; i < boxes.size(); ++i) {
        QVERIFY(layout.bounds.adjusted(-1, -1, 1, 1).contains(boxes.at(i)));
        for (int j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes.at(i).intersects(boxes.at(j)), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
}

void TestDeviceMap::svgParsesBack()
{
    const DeviceGraph graph = DeviceGraph::fromText(example);
    const MapPainter painter;
    MapLayout layout;
    QString error;
    QVERIFY(GraphLayout::layout(graph, painter.measure(graph), &layout, &error));
    const QByteArray svg = painter.svg(graph, layout, QStringLiteral("ejemplo"));
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText().trimmed();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(texts.contains(QString::fromUtf8("t1 → Vol [10,100]")));
    QVERIFY(texts.contains(QStringLiteral("9")));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), MapPainter::imageSize(layout)));
}

void TestDeviceMap::dotParsesBack()
{
    const QByteArray dot = GraphLayout::dot(DeviceGraph::fromText(example));
    Agraph_t *graph = agmemread(dot.constData());
    QVERIFY2(graph, dot.constData());
    QCOMPARE(agnnodes(graph), 4);
    QCOMPARE(agnedges(graph), 4);
    int dashed = 0;
    for (Agnode_t *node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
        for (Agedge_t *edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge))
            dashed += QByteArray(agget(edge, const_cast<char *>("style"))) == "dashed";
    }
    QCOMPARE(dashed, 0);
    agclose(graph);
}

QTEST_MAIN(TestDeviceMap)
#include "tst_devicemap.moc"
