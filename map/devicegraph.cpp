// SPDX-License-Identifier: GPL-3.0-or-later
// Who sends what to whom: the devices of a rule text and the flows between them.
#include "devicegraph.h"

#include "consoletext.h"
#include "linewalker.h"
#include "nametables.h"
#include "receiverule.h"
#include "routingcheck.h"
#include "ruleline.h"
#include "verificationpass.h"

#include <QSet>
#include <QStringList>

namespace {

const QChar enDash(0x2013);
// A range of up to this many devices is drawn as one edge to each of them.
const int largestDrawnOneByOne = 3;

QString sensorNames(int mask)
{
    QStringList names;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            names.append(NameTables::sensors().at(sensor));
    }
    return names.join(QLatin1Char(','));
}

// "t1 → Vol [10,100]": the sensor, the action as written and the mapping when present.
QString receiveLabel(QStringView line, const RuleLine &rule)
{
    const ReceiveRule::Match m = ReceiveRule::match(line);
    QString label = NameTables::sensors().at(rule.receive[0]) + QString::fromUtf8(" → ") + m.action.toString();
    if (m.hasMapping)
        label += QLatin1Char(' ') + m.mapping.toString();
    return label;
}

} // namespace

int DeviceGraph::deviceNode(int id)
{
    const auto found = m_deviceNodes.find(id);
    if (found != m_deviceNodes.end())
        return found->second;
    Node node;
    node.id = id;
    node.label = QString::number(id);
    node.invalid = id < 1 || id > 254;
    m_nodes.append(node);
    m_deviceNodes[id] = int(m_nodes.size()) - 1;
    return int(m_nodes.size()) - 1;
}

int DeviceGraph::rangeNode(int first, int last)
{
    const auto found = m_rangeNodes.find({first, last});
    if (found != m_rangeNodes.end())
        return found->second;
    Node node;
    node.kind = Node::Kind::Range;
    node.id = first;
    node.last = last;
    node.label = QString::number(first) + enDash + QString::number(last);
    m_nodes.append(node);
    m_rangeNodes[{first, last}] = int(m_nodes.size()) - 1;
    return int(m_nodes.size()) - 1;
}

int DeviceGraph::nodeOf(int id) const
{
    const auto found = m_deviceNodes.find(id);
    return found == m_deviceNodes.end() ? -1 : found->second;
}

DeviceGraph DeviceGraph::fromText(QStringView text)
{
    DeviceGraph graph;
    VerificationPass pass;
    RoutingCheck routing;
    QVector<QPair<QString, RuleLine>> rules; // the rule lines, in order
    QVector<int> numbers;
    bool verifying = true;
    LineWalker::forEach(text, [&](const LineWalker::Line &line) {
        const RuleLine rule = RuleLine::read(line.text, line.number);
        verifying = pass.add(line.number, rule);
        routing.add(line.number, rule);
        if (rule.isRule()) {
            rules.append({line.text.toString(), rule});
            numbers.append(line.number);
        }
        return verifying;
    });
    const VerificationResult result = pass.finish();
    if (result.error)
        return graph;
    graph.m_verified = true;
    graph.m_send = result.send;
    graph.m_receive = result.receive;

    QSet<int> warned;
    for (const RoutingCheck::Warning &warning : routing.warnings())
        warned.insert(warning.line);
    // Devices in ascending order first, so the layout sees them in a steady order.
    for (int id : result.keylist)
        graph.deviceNode(id);

    for (int i = 0; i < rules.size(); ++i) {
        const QString &text = rules.at(i).first;
        const RuleLine &rule = rules.at(i).second;
        const int line = numbers.at(i);
        Edge edge;
        edge.line = line;
        edge.rule = text;
        edge.warning = warned.contains(line);
        if (rule.hasSend) {
            edge.kind = Edge::Kind::Send;
            edge.from = graph.deviceNode(rule.sender);
            edge.label = sensorNames(rule.send[0] << 8 | rule.send[1]);
            for (int pair = 0; pair < 3; ++pair) {
                const int first = rule.send[2 + 2 * pair];
                const int last = rule.send[3 + 2 * pair];
                if (first == 0)
                    continue;
                if (qAbs(last - first) + 1 > largestDrawnOneByOne) {
                    edge.to = graph.rangeNode(first, last);
                    graph.m_edges.append(edge);
                    continue;
                }
                for (int id = qMin(first, last); id <= qMax(first, last); ++id) {
                    edge.to = graph.deviceNode(id);
                    graph.m_edges.append(edge);
                }
            }
        }
        if (rule.hasReceive) {
            edge.kind = Edge::Kind::Receive;
            edge.from = graph.deviceNode(rule.receive[1]);
            edge.to = graph.deviceNode(rule.receiver);
            edge.label = receiveLabel(text, rule);
            graph.m_edges.append(edge);
        }
    }
    // Who has rules of its own, and where the first of them is.
    for (int i = 0; i < rules.size(); ++i) {
        const RuleLine &rule = rules.at(i).second;
        for (int id : {rule.hasSend ? rule.sender : -1, rule.hasReceive ? rule.receiver : -1}) {
            if (id < 0)
                continue;
            Node &node = graph.m_nodes[graph.deviceNode(id)];
            node.programmed = true;
            if (node.firstLine == 0)
                node.firstLine = numbers.at(i);
        }
    }
    return graph;
}

QString DeviceGraph::recordsOf(int id) const
{
    QString text;
    const auto send = m_send.find(id);
    if (send != m_send.end()) {
        for (const SendRecord &record : send->second)
            text += ConsoleText::sendRecord(record);
    }
    const auto receive = m_receive.find(id);
    if (receive != m_receive.end()) {
        for (const ReceiveRecord &record : receive->second)
            text += ConsoleText::receiveRecord(record);
    }
    return text.trimmed();
}
