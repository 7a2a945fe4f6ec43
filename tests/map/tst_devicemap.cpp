// SPDX-License-Identifier: GPL-3.0-or-later
// The device map: its graph from rule texts, its layout by Graphviz, its drawing as SVG and
// its text in Graphviz's language.
#include "map/devicegraph.h"
#include "map/devicetablemodel.h"
#include "map/graphlayout.h"
#include "installationtext.h"
#include "map/mappainter.h"

#include <graphviz/cgraph.h>

#include <QGuiApplication>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// "5 [filled]", "0 [filled, invalid]", "9–12 [range]" for every node.
QStringList nodes(const DeviceGraph &graph)
{
    // Sorted at the end, so the tests do not depend on the order in which the graph holds its
    // nodes. The marks keep a fixed order: range, filled, invalid.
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

// "5 -> 7: t1,ax", then " (dashed)" for warnings and " {t1 → Vol}" for what it drives.
QStringList edges(const DeviceGraph &graph)
{
    QStringList found;
    for (const DeviceGraph::Edge &edge : graph.edges()) {
        // from and to are positions in graph.nodes(), not device IDs.
        found << graph.nodes().at(edge.from).label + " -> " + graph.nodes().at(edge.to).label + ": " + edge.label
                     + (edge.warning ? " (dashed)" : "")
                     + (edge.drives.isEmpty() ? QString() : " {" + edge.drives.join("; ") + "}");
    }
    found.sort();
    return found;
}

// An aspect of 0 asks for no particular shape; otherwise it is width divided by height.
MapLayout laidOut(const DeviceGraph &graph, double aspect = 0)
{
    const MapPainter painter;
    MapLayout layout;
    QString error;
    // On failure QVERIFY2 does a plain return, which would not compile in a function that returns
    // a layout, so a void lambda takes it. The failure is recorded, but the function goes on and
    // hands back the layout as it stands.
    [&] { QVERIFY2(GraphLayout::layout(graph, painter.measure(graph), &layout, &error, aspect), qPrintable(error)); }();
    return layout;
}

// Device 7 takes t1 but not ax, and 9 takes ax but not t1. That gives four nodes, 9 standing apart
// from the range 9–12, and four edges, two of them dashed: ax to 7 and t1 to 9–12.
const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

} // namespace

// The tests follow the data: rule text to graph, graph to layout or table, and those to SVG, a web
// page or Graphviz's language, which are read back by independent parsers.
class TestDeviceMap : public QObject
{
    Q_OBJECT
private slots:
    void graphs_data();
    void graphs();
    void textThatDoesNotVerify();
    void firstLinesAndRecords();
    void edgeCountsAndActions();
    void layoutKeepsLabelsApart_data();
    void layoutKeepsLabelsApart();
    void installationsFitTheirShape_data();
    void installationsFitTheirShape();
    void sameTextSameLayout_data();
    void sameTextSameLayout();
    void denseGraphsAreNotDrawn();
    void tableOfAllToAll();
    void tableAsAWebPage();
    void svgParsesBack_data();
    void svgParsesBack();
    void dotParsesBack();
};

void TestDeviceMap::graphs_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    // Expected nodes and edges may be listed in any order, since graphs() sorts them; the texts
    // must have the form that nodes() and edges() write.
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("edges");
    QTest::newRow("the worked example")
        << example << QStringList{"5 [filled]", "7 [filled]", "9 [filled]", QString::fromUtf8("9–12 [range]")}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol [10,100]}"), "5 -> 7: ax (dashed)",
                       QString::fromUtf8("5 -> 9: ax {ax → Onda1}"), QString::fromUtf8("5 -> 9–12: t1 (dashed)")};
    // The solid edge comes from the send rule and its receive together; the text in braces is what
    // the receive rule drives.
    QTest::newRow("a send and its receive are one edge")
        << "5->t1:7\n7<-t1:5@Vol\n" << QStringList{"5 [filled]", "7 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol}")};
    QTest::newRow("sensors of several rules on one pair")
        << "5->t1:7\n5->ax:7,8\n7<-t1:5@Vol\n7<-ax:5@Onda1[3]\n8<-ax:5@Play\n"
        << QStringList{"5 [filled]", "7 [filled]", "8 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1,ax {t1 → Vol; ax → Onda1 [3]}"),
                       QString::fromUtf8("5 -> 8: ax {ax → Play}")};
    // As 7, 8 and 9 each listen, the range splits into three pairs and no node for 7–9 is left.
    QTest::newRow("the members of a range that take its sensor, device by device")
        << "5->t1:7-9\n7<-t1:5@Vol\n8<-t1:5@Vol\n9<-t1:5@Vol\n"
        << QStringList{"5 [filled]", "7 [filled]", "8 [filled]", "9 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol}"), QString::fromUtf8("5 -> 8: t1 {t1 → Vol}"),
                       QString::fromUtf8("5 -> 9: t1 {t1 → Vol}")};
    QTest::newRow("a wide range: listeners as pairs, no range left when all listen")
        << "5->t1:7-10\n7<-t1:5@Vol\n8<-t1:5@Vol\n9<-t1:5@Vol\n10<-t1:5@Vol\n"
        << QStringList{"5 [filled]", "7 [filled]", "8 [filled]", "9 [filled]", "10 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol}"), QString::fromUtf8("5 -> 8: t1 {t1 → Vol}"),
                       QString::fromUtf8("5 -> 9: t1 {t1 → Vol}"), QString::fromUtf8("5 -> 10: t1 {t1 → Vol}")};
    // The choice is made sensor by sensor. None of 7 to 9 takes t1, so it goes dashed to the
    // range; 8 takes ax, so ax goes solid to 8 and nothing is drawn for 7 and 9.
    QTest::newRow("a small range that takes none of a sensor is one dashed range edge")
        << "5->t1,ax:7-9\n8<-ax:5@Play\n" << QStringList{"5 [filled]", "8 [filled]", QString::fromUtf8("7–9 [range]")}
        << QStringList{QString::fromUtf8("5 -> 8: ax {ax → Play}"), QString::fromUtf8("5 -> 7–9: t1 (dashed)")};
    // One listener is enough for the range to count as heard: no dashed edge, and no nodes for 7
    // or 9 to 12, which have no rules of their own.
    QTest::newRow("a range heard by one member leaves the others out")
        << "5->t1:7-12\n8<-t1:5@Vol\n" << QStringList{"5 [filled]", "8 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 8: t1 {t1 → Vol}")};
    // Both senders share the node, and its label keeps the written order, 9–3 and not 3–9.
    QTest::newRow("one range node for the same range, descending as written")
        << "5->t1:9-3\n6->ax:9-3\n" << QStringList{"5 [filled]", "6 [filled]", QString::fromUtf8("9–3 [range]")}
        << QStringList{QString::fromUtf8("5 -> 9–3: t1 (dashed)"), QString::fromUtf8("6 -> 9–3: ax (dashed)")};
    // Device 5 sends to 8, which does not listen, and 7 listens to 5, which does not send to it,
    // so both edges are dashed. Device 8 is named as a destination but has no rule of its own, so
    // it is not filled.
    QTest::newRow("unmatched sends and receives dashed, destinations only outlined")
        << "5->t1:8\n7<-t1:5@Vol\n" << QStringList{"5 [filled]", "7 [filled]", "8"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 (dashed) {t1 → Vol}"), "5 -> 8: t1 (dashed)"};
    // One pair can hold two edges, a solid one for t1 and a dashed one for ax.
    QTest::newRow("a receive of a sensor never sent beside one that is")
        << "5->t1:7\n7<-t1:5@Vol\n7<-ax:5@Play\n" << QStringList{"5 [filled]", "7 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol}"), QString::fromUtf8("5 -> 7: ax (dashed) {ax → Play}")};
    // The ×3 counts the repeated send rule; the receive rule on the same edge does not make it 4.
    QTest::newRow("repeated rules merge, with a count")
        << "5->t1:7\n5->t1:7\n7<-t1:5@Vol\n5->t1:7\n" << QStringList{"5 [filled]", "7 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 ×3 {t1 → Vol}")};
    QTest::newRow("both ways are two edges")
        << "5->t1:7\n7->t1:5\n7<-t1:5@Vol\n5<-t1:7@Play\n" << QStringList{"5 [filled]", "7 [filled]"}
        << QStringList{QString::fromUtf8("5 -> 7: t1 {t1 → Vol}"), QString::fromUtf8("7 -> 5: t1 {t1 → Play}")};
    // An ID out of range is marked on its node but still takes part in matching: 0 to 7 is solid
    // because both rules are there.
    QTest::newRow("IDs that are no host address")
        << "0->t1:7\n7<-t1:0@Vol\n999->ax:7\n" << QStringList{"0 [filled, invalid]", "7 [filled]", "999 [filled, invalid]"}
        << QStringList{QString::fromUtf8("0 -> 7: t1 {t1 → Vol}"), "999 -> 7: ax (dashed)"};
    QTest::newRow("comments only") << "# nada\n" << QStringList{} << QStringList{};
    // clang-format on
}

void TestDeviceMap::graphs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, edges);
    const DeviceGraph graph = DeviceGraph::fromText(text);
    // A text that does not verify gives a graph without nodes, so this check names the cause
    // before the lists differ.
    QVERIFY(graph.verified());
    nodes.sort();
    edges.sort();
    // The fetched variables hide the functions of the same name, so :: is needed to reach the
    // functions.
    QCOMPARE(::nodes(graph), nodes);
    QCOMPARE(::edges(graph), edges);
}

void TestDeviceMap::textThatDoesNotVerify()
{
    // The first line is good by itself, but the second makes the whole text fail, and no partial
    // graph is left from the good one.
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
    // Never sent ax, never listening to t1: one dashed edge, named after its first rule.
    QCOMPARE(graph.edges().size(), 2);
    QCOMPARE(graph.edges().first().rule, QStringLiteral("9<-ax:5@Onda1"));
    QCOMPARE(graph.edges().first().rules, 2);
}

// Two thousand copies of a line are one edge; what a receiver drives sums up in its box.
void TestDeviceMap::edgeCountsAndActions()
{
    const DeviceGraph repeated = DeviceGraph::fromText(QString("5->t1:7\n").repeated(2000));
    QCOMPARE(repeated.edges().size(), 1);
    QCOMPARE(repeated.edges().first().rules, 2000);
    QCOMPARE(repeated.edges().first().label, QString::fromUtf8("t1 ×2000"));
    const DeviceGraph graph = DeviceGraph::fromText(
        QStringLiteral("5->t1,ax:7\n7<-t1:5@Vol[10,100]\n7<-ax:5@Onda1\n7<-t1:5@Vol[3]\n"));
    const DeviceGraph::Node &seven = graph.nodes().at(graph.nodeOf(7));
    // Device 7 has three receive rules but two different actions, Vol and Onda1, so the summary is
    // the first name and one more, not two.
    QCOMPARE(DeviceGraph::actionSummary(seven), QStringLiteral("Vol +1"));
    QCOMPARE(DeviceGraph::actionSummary(graph.nodes().at(graph.nodeOf(5))), QString());
    // The text holds the pair with its sensors, then one line for each receive rule in the order
    // written, then the count: one send and three receives make 4.
    QCOMPARE(DeviceGraph::describe(graph.edges().first(), graph.nodes()),
             QString::fromUtf8("5 → 7: t1,ax\nt1 → Vol [10,100]\nax → Onda1\nt1 → Vol [3]\n"
                               "4 reglas, la primera en la línea 1: 5->t1,ax:7"));
    QVERIFY(seven.receives && !seven.sends);
}

void TestDeviceMap::layoutKeepsLabelsApart_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("a few devices") << example;
    QTest::newRow("one rule 2,000 times: a long label on a short edge") << QString("5->t1:7\n").repeated(2000);
    QTest::newRow("a chain") << QStringLiteral("2->t1:3\n3<-t1:2@Vol\n3->ax:4\n4<-ax:3@Play\n4->t1:5\n");
    // clang-format on
}

// Every label of a small map drawn where the layout put it, none over another or over a
// node.
void TestDeviceMap::layoutKeepsLabelsApart()
{
    QFETCH(QString, text);
    const DeviceGraph graph = DeviceGraph::fromText(text);
    const MapPainter painter;
    MapLayout layout;
    QString error;
    QVERIFY2(GraphLayout::layout(graph, painter.measure(graph), &layout, &error), qPrintable(error));
    QCOMPARE(layout.nodes.size(), graph.nodes().size());
    QCOMPARE(layout.edges.size(), graph.edges().size());
    // Node boxes come first and labels after them, so in a failure message a number below the
    // count of nodes is a node and a higher one is a label.
    QVector<QRectF> boxes = layout.nodes;
    for (const MapLayout::Edge &edge : layout.edges) {
        // A single cubic Bézier curve takes four points, so fewer would be no curve at all.
        QVERIFY(edge.path.size() >= 4);
        QVERIFY(edge.arrow);
        QVERIFY(!edge.label.isEmpty());
        boxes.append(edge.label);
    }
    for (int i = 0; i < boxes.size(); ++i) {
        // The bounds are widened by one unit on each side, so that rounding at the edge does not
        // fail the test.
        QVERIFY(layout.bounds.adjusted(-1, -1, 1, 1).contains(boxes.at(i)));
        for (int j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes.at(i).intersects(boxes.at(j)), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
}

void TestDeviceMap::installationsFitTheirShape_data()
{
    // clang-format off
    QTest::addColumn<int>("devices");
    QTest::addColumn<double>("aspect");
    // The aspect of 0.0 leaves the shape to the layout, while 0.8 asks for a map somewhat taller
    // than wide.
    for (int devices : {15, 60, 253}) {
        QTest::addRow("%d devices, any shape", devices) << devices << 0.0;
        QTest::addRow("%d devices, a tall dock", devices) << devices << 0.8;
    }
    QTest::newRow("60 devices, a wide window") << 60 << 2.0;
    // clang-format on
}

// Every device present, no two boxes overlapping, neither side longer than 2.5 times the
// other, and the shape asked for.
void TestDeviceMap::installationsFitTheirShape()
{
    QFETCH(int, devices);
    QFETCH(double, aspect);
    const DeviceGraph graph = DeviceGraph::fromText(InstallationText::threeDestinations(devices));
    QCOMPARE(graph.nodes().size(), devices);
    QCOMPARE(graph.edges().size(), 3 * devices);
    const MapLayout layout = laidOut(graph, aspect);
    QCOMPARE(layout.nodes.size(), devices);
    QCOMPARE(layout.edges.size(), 3 * devices);
    const double shape = layout.bounds.width() / layout.bounds.height();
    // Checking the ratio against the limit and its inverse covers both wide and tall maps: a limit
    // of 2.5 allows 0.4 to 2.5.
    QVERIFY2(shape <= GraphLayout::longestAspect && shape >= 1 / GraphLayout::longestAspect,
             qPrintable(QString::number(shape)));
    // The shape may be off by a tenth: 0.8 accepts about 0.72 to 0.88, and 2.0 about 1.8 to 2.2.
    if (aspect > 0)
        QVERIFY2(qAbs(shape - aspect) < 0.1 * aspect, qPrintable(QString::number(shape)));
    for (int i = 0; i < layout.nodes.size(); ++i) {
        QVERIFY(layout.bounds.adjusted(-1, -1, 1, 1).contains(layout.nodes.at(i)));
        for (int j = i + 1; j < layout.nodes.size(); ++j)
            QVERIFY2(!layout.nodes.at(i).intersects(layout.nodes.at(j)),
                     qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
    // Labels are not checked here: in maps this full they may be missing or overlap without
    // failing the test, unlike in layoutKeepsLabelsApart.
    for (const MapLayout::Edge &edge : layout.edges)
        QVERIFY(edge.path.size() >= 4 && edge.arrow);
}

void TestDeviceMap::sameTextSameLayout_data()
{
    // clang-format off
    QTest::addColumn<int>("devices");
    for (int devices : {15, 60, 253})
        QTest::addRow("%d devices", devices) << devices;
    // clang-format on
}

// The boxes, the curves and the labels' places alike.
void TestDeviceMap::sameTextSameLayout()
{
    QFETCH(int, devices);
    const DeviceGraph graph = DeviceGraph::fromText(InstallationText::threeDestinations(devices));
    const MapLayout first = laidOut(graph, 0.8);
    // The graph is built again from the text too, so an unstable order of nodes or edges in the
    // graph would show here as well as one in the layout.
    const MapLayout again = laidOut(DeviceGraph::fromText(InstallationText::threeDestinations(devices)), 0.8);
    QCOMPARE(again.nodes, first.nodes);
    QCOMPARE(again.bounds, first.bounds);
    // The sizes must agree before the loop indexes both lists with the same i.
    QCOMPARE(again.edges.size(), first.edges.size());
    for (int i = 0; i < first.edges.size(); ++i) {
        QCOMPARE(again.edges.at(i).path, first.edges.at(i).path);
        QCOMPARE(again.edges.at(i).label, first.edges.at(i).label);
    }
}

// All to all among 80 devices: refused at once with the reason, for the table to show.
void TestDeviceMap::denseGraphsAreNotDrawn()
{
    const DeviceGraph graph = DeviceGraph::fromText(InstallationText::allToAll(80));
    // This is 80 × 80 and not 80 × 79, so the edge of a device to itself counts as well.
    QCOMPARE(graph.edges().size(), 80 * 80);
    QVERIFY(!GraphLayout::drawable(graph));
    MapLayout layout;
    QString error;
    // layout() refuses by itself, with a reason for the user, so a caller need not ask drawable()
    // first.
    QVERIFY(!GraphLayout::layout(graph, MapPainter().measure(graph), &layout, &error));
    QCOMPARE(error, QString::fromUtf8("6400 enlaces entre 80 dispositivos son demasiados para dibujarlos con claridad: "
                                      "se muestran en la tabla."));
    // The number of edges alone does not decide: 253 devices with 759 edges, three for each, can
    // be drawn, but 20 devices sending to all 20 cannot.
    QVERIFY(GraphLayout::drawable(DeviceGraph::fromText(InstallationText::threeDestinations(253))));
    // Few devices, but each sending to every other.
    QVERIFY(!GraphLayout::drawable(DeviceGraph::fromText(InstallationText::allToAll(20))));
    QVERIFY(GraphLayout::drawable(DeviceGraph::fromText(InstallationText::allToAll(10))));
}

void TestDeviceMap::tableOfAllToAll()
{
    DeviceTableModel model;
    model.setGraph(DeviceGraph::fromText(InstallationText::allToAll(253)));
    QCOMPARE(model.rowCount(), 253);
    QCOMPARE(model.columnCount(), 253);
    // The devices are numbered from 2, so row 252 is 252 + 2 = 254.
    QCOMPARE(model.headerData(252, Qt::Vertical).toString(), QStringLiteral("254"));
    QCOMPARE(model.index(252, 0).data().toString(), QStringLiteral("t1"));
    // The send rule of 254, before the receive rule of 2.
    QCOMPARE(model.cellLine(252, 0), 253);
    QCOMPARE(model.rowOf(7), 5);
    // Device 1 is not in this installation, and an unknown device gives -1. Device 7 above sits at
    // 7 - 2 = 5.
    QCOMPARE(model.columnOf(1), -1);
}

// Cells of rules with no other side are marked; every text is escaped, the file's name and
// the rules as written too, and the whole page reads as XML.
void TestDeviceMap::tableAsAWebPage()
{
    DeviceTableModel model;
    // U+0001 and U+FFFE cannot stand in an XML 1.0 document, not even as character references, and
    // < must be escaped. The rule for ax has no receive on 8, which makes the warning cell.
    model.setGraph(DeviceGraph::fromText(QStringLiteral("5->t1:7 # a\x01\uFFFE<\n7<-t1:5@Vol\n5->ax:8\n")));
    // The row is the sender 5 and the columns are 7 and 8; device 7 gets no row, as it sends
    // nothing.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.cellText(0, 1), QStringLiteral("ax?"));
    QVERIFY(model.cellIsWarning(0, 1) && !model.cellIsWarning(0, 0));
    const QString page = QString::fromUtf8(model.html(QStringLiteral("<b>&\"x\"\x1b.qcf")));
    QVERIFY(page.contains(QStringLiteral("<title>&lt;b&gt;&amp;&quot;x&quot;\\x1b.qcf</title>")));
    // The page's own markup must not use this tag either, or the check would fail whatever the
    // file's name.
    QVERIFY(!page.contains(QStringLiteral("<b>")));
    // The replace changes the end of the sought text, so what must be in the page is a warning
    // cell whose title starts with "5 → 8: ax" and a line break.
    QVERIFY(page.contains(QStringLiteral("<td class=\"aviso\" title=\"5 → 7\n").replace("7\n", "8: ax\n")));
    QVERIFY(page.contains(QStringLiteral("position: sticky")));
    QXmlStreamReader xml(page);
    int cells = 0;
    QStringList details;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("td")) {
            ++cells;
            details << xml.attributes().value(QStringLiteral("title")).toString();
        }
    }
    // The loop also ends at the first syntax error, so without this check a broken page would
    // merely look short.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // One row by two columns: td is kept for the cells proper, and a heading written as td would
    // be counted here.
    QCOMPARE(cells, 2);
    QVERIFY2(details.first().endsWith(QStringLiteral("5->t1:7 # a\\x01\\ufffe<")), qPrintable(details.first()));
}

void TestDeviceMap::svgParsesBack_data()
{
    // clang-format off
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup") << "<b>&\"x\".qcf" << "<b>&\"x\".qcf";
    QTest::newRow("controls and a noncharacter") << "n\x01\x1b\x0b\uFFFE.qcf" << "n\\x01\\x1b\\x0b\\ufffe.qcf";
    // A string literal cannot name a lone surrogate, so it is joined on as a QChar. It has no
    // valid UTF-8 form and must be written out as text.
    QTest::newRow("half a surrogate pair") << QString("n") + QChar(0xdc00) + ".qcf" << "n\\udc00.qcf";
    // clang-format on
}

// The title is the file's name, which may hold any character.
void TestDeviceMap::svgParsesBack()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    const DeviceGraph graph = DeviceGraph::fromText(example);
    const MapPainter painter;
    MapLayout layout;
    QString error;
    QVERIFY(GraphLayout::layout(graph, painter.measure(graph), &layout, &error));
    const QByteArray svg = painter.svg(graph, layout, title);
    QXmlStreamReader xml(svg);
    QStringList texts;
    QString readTitle;
    while (!xml.atEnd()) {
        // readNext() moves the reader once per round; the second branch looks at the same token.
        // readElementText() reports an error on a child element, so the text elements must hold
        // plain text.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText().trimmed();
        else if (xml.isStartElement() && xml.name() == QLatin1String("title"))
            readTitle = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // A later title element would overwrite the one read before, so the drawing's own title must
    // be the last or the only one.
    QCOMPARE(readTitle, shown);
    // contains() compares whole strings: "9" is not met by the range's label 9–12, nor "t1" by a
    // longer label.
    QVERIFY(texts.contains(QStringLiteral("t1")));
    QVERIFY(texts.contains(QStringLiteral("Vol")));
    QVERIFY(texts.contains(QStringLiteral("9")));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    // The view box must start at the origin and have the size that imageSize() reports, so that
    // both agree on the picture's extent.
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), MapPainter::imageSize(layout)));
}

void TestDeviceMap::dotParsesBack()
{
    const QByteArray dot = GraphLayout::dot(DeviceGraph::fromText(example));
    // agmemread gives null when the text does not parse; the check below then prints the text
    // itself.
    Agraph_t *graph = agmemread(dot.constData());
    QVERIFY2(graph, dot.constData());
    QCOMPARE(agnnodes(graph), 4);
    QCOMPARE(agnedges(graph), 4);
    int dashed = 0;
    // Going through the outgoing edges of each node meets an edge once, at its tail.
    for (Agnode_t *node = agfstnode(graph); node; node = agnxtnode(graph, node)) {
        // agget gives null if the graph declares no such attribute; the QByteArray is then empty
        // and simply not equal to "dashed".
        for (Agedge_t *edge = agfstout(graph, node); edge; edge = agnxtout(graph, edge))
            dashed += QByteArray(agget(edge, const_cast<char *>("style"))) == "dashed";
    }
    // These are ax to 7 and t1 to 9–12, as in the first row of graphs_data.
    QCOMPARE(dashed, 2);
    agclose(graph);
}

// Unlike an appless test, this one needs a GUI application object, because Qt's fonts depend on it
// when text is measured and drawn.
QTEST_MAIN(TestDeviceMap)
#include "tst_devicemap.moc"
