// SPDX-License-Identifier: GPL-3.0-or-later
// Who sends what to whom: the devices of a rule text and the flows between them.
#include "map/devicegraph.h"

#include "language/deviceid.h"
#include "language/linewalker.h"
#include "language/nametables.h"
#include "language/receiverule.h"
#include "language/rendering.h"
#include "language/ruleline.h"
#include "language/verificationpass.h"

#include <QHash>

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

// Sender and receiver in one key; senders go up to 999, receivers to 254.
quint32 pairKey(int from, int to)
{
    return quint32(from) << 16 | quint32(to);
}

struct Rule
{
    QString text;
    RuleLine rule;
    int line = 0;
};

// What one side of a pair carries: the solid flows or the dashed ones.
struct Flows
{
    int sensors = 0;
    QStringList drives;
    std::map<QString, int> written; // each rule line as written, and how often
    int rules = 0;
    int line = 0;
    QString rule;

    void add(const Rule &from, int mask, const QString &drive = QString())
    {
        sensors |= mask;
        if (!drive.isEmpty() && !drives.contains(drive))
            drives.append(drive);
        ++written[from.text];
        if (rules++ == 0) {
            line = from.line;
            rule = from.text;
        }
    }
    int mostRepeated() const
    {
        int most = 0;
        for (const auto &entry : written)
            most = qMax(most, entry.second);
        return most;
    }
};

} // namespace

struct DeviceGraph::PairFlows
{
    int from = 0;
    int to = 0;
    Flows met;
    Flows unmet;
};

int DeviceGraph::deviceNode(int id)
{
    const auto found = m_deviceNodes.find(id);
    if (found != m_deviceNodes.end())
        return found->second;
    Node node;
    node.id = id;
    node.label = QString::number(id);
    node.invalid = !DeviceId::isHost(id);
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
    QVector<Rule> rules;
    bool verifying = true;
    LineWalker::forEach(text, [&](const LineWalker::Line &line) {
        const RuleLine rule = RuleLine::read(line.text);
        verifying = pass.add(line.number, rule, line.text);
        if (rule.isRule())
            rules.append({line.text.toString(), rule, line.number});
        return verifying;
    });
    const VerificationResult result = pass.finish();
    if (result.error)
        return graph;
    graph.m_verified = true;
    graph.m_send = result.send;
    graph.m_receive = result.receive;
    // Devices in ascending order first, so the layout sees them in a steady order.
    for (int id : result.keylist)
        graph.deviceNode(id);

    // Who listens to whom for which sensors, and who sends whom which.
    QHash<quint32, int> heard;
    QHash<quint32, int> sent;
    for (const Rule &r : qAsConst(rules)) {
        if (r.rule.hasReceive)
            heard[pairKey(r.rule.receive.sender(), r.rule.receiver)] |= 1 << r.rule.receive.sensor();
        if (!r.rule.hasSend)
            continue;
        for (const Destination &destination : r.rule.send.destinations()) {
            for (int id = destination.low(); id <= destination.high(); ++id)
                sent[pairKey(r.rule.sender, id)] |= r.rule.send.mask();
        }
    }

    QVector<PairFlows> pairs;
    QHash<quint64, int> pairIndex;
    const auto pair = [&](int fromNode, int toNode) -> PairFlows & {
        const quint64 key = quint64(fromNode) << 32 | quint32(toNode);
        auto found = pairIndex.find(key);
        if (found == pairIndex.end()) {
            found = pairIndex.insert(key, int(pairs.size()));
            pairs.append(PairFlows{fromNode, toNode, {}, {}});
        }
        return pairs[*found];
    };
    for (const Rule &r : qAsConst(rules)) {
        if (r.rule.hasSend) {
            const int sender = graph.deviceNode(r.rule.sender);
            const int mask = r.rule.send.mask();
            for (const Destination &destination : r.rule.send.destinations()) {
                const int first = destination.first;
                const int last = destination.last;
                const bool oneByOne = qAbs(last - first) + 1 <= largestDrawnOneByOne;
                int deaf = 0;
                for (int id = qMin(first, last); id <= qMax(first, last); ++id) {
                    const int listened = mask & heard.value(pairKey(r.rule.sender, id));
                    if (listened)
                        pair(sender, graph.deviceNode(id)).met.add(r, listened);
                    else
                        ++deaf;
                    if (oneByOne && (mask & ~listened))
                        pair(sender, graph.deviceNode(id)).unmet.add(r, mask & ~listened);
                }
                // The range stands for its members that listen to none of it.
                if (!oneByOne && deaf > 0)
                    pair(sender, graph.rangeNode(first, last)).unmet.add(r, mask);
            }
        }
        if (r.rule.hasReceive) {
            const ReceiveRule::Match m = ReceiveRule::match(r.text);
            const int sensor = r.rule.receive.sensor();
            QString drive = NameTables::sensors().at(sensor) + QString::fromUtf8(" → ") + m.action.toString();
            if (m.hasMapping)
                drive += QLatin1Char(' ') + m.mapping.toString();
            const int receiver = graph.deviceNode(r.rule.receiver);
            PairFlows &flows = pair(graph.deviceNode(r.rule.receive.sender()), receiver);
            const bool isSent = sent.value(pairKey(r.rule.receive.sender(), r.rule.receiver)) & (1 << sensor);
            (isSent ? flows.met : flows.unmet).add(r, 1 << sensor, drive);
            QStringList &actions = graph.m_nodes[receiver].actions;
            if (!actions.contains(m.action))
                actions.append(m.action.toString());
        }
    }
    graph.addEdges(pairs);

    // Who has rules of its own, and where the first of them is.
    for (const Rule &r : qAsConst(rules)) {
        for (int id : {r.rule.hasSend ? r.rule.sender : -1, r.rule.hasReceive ? r.rule.receiver : -1}) {
            if (id < 0)
                continue;
            Node &node = graph.m_nodes[graph.deviceNode(id)];
            node.programmed = true;
            if (node.firstLine == 0)
                node.firstLine = r.line;
        }
    }
    return graph;
}

void DeviceGraph::addEdges(const QVector<PairFlows> &pairs)
{
    m_edges.reserve(pairs.size());
    for (const PairFlows &pair : pairs) {
        for (const Flows *flows : {&pair.met, &pair.unmet}) {
            if (flows->rules == 0)
                continue;
            Edge edge;
            edge.from = pair.from;
            edge.to = pair.to;
            edge.sensors = flows->sensors;
            edge.label = sensorNames(flows->sensors);
            const int repeated = flows->mostRepeated();
            if (repeated > 1)
                edge.label += QString::fromUtf8(" ×") + QString::number(repeated);
            edge.drives = flows->drives;
            edge.warning = flows == &pair.unmet;
            edge.rules = flows->rules;
            edge.line = flows->line;
            edge.rule = flows->rule;
            m_nodes[pair.from].sends = true;
            m_nodes[pair.to].receives = true;
            m_edges.append(edge);
        }
    }
}

QString DeviceGraph::actionSummary(const Node &node)
{
    if (node.actions.isEmpty())
        return QString();
    QString summary = node.actions.first();
    if (node.actions.size() > 1)
        summary += QStringLiteral(" +") + QString::number(node.actions.size() - 1);
    return summary;
}

QString DeviceGraph::describe(const Edge &edge, const QVector<Node> &nodes)
{
    QString text = nodes.at(edge.from).label + QString::fromUtf8(" → ") + nodes.at(edge.to).label + QStringLiteral(": ")
        + edge.label;
    if (edge.warning)
        text += QString::fromUtf8("\nnunca se encuentran: falta la regla del otro lado");
    // Enough to read; a long list ends in a count.
    const int shown = qMin(int(edge.drives.size()), 8);
    for (int i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + edge.drives.at(i);
    if (edge.drives.size() > shown)
        text += QString::fromUtf8("\n… y %1 más").arg(edge.drives.size() - shown);
    text += edge.rules == 1 ? QStringLiteral("\nlínea %1: %2").arg(edge.line).arg(edge.rule)
                            : QString::fromUtf8("\n%1 reglas, la primera en la línea %2: %3")
                                  .arg(edge.rules)
                                  .arg(edge.line)
                                  .arg(edge.rule);
    return text;
}

QString DeviceGraph::recordsOf(int id) const
{
    QString text;
    const auto send = m_send.find(id);
    if (send != m_send.end()) {
        for (const SendRecord &record : send->second)
            text += Rendering::sendLabel() + Rendering::record(record) + QLatin1Char('\n');
    }
    const auto receive = m_receive.find(id);
    if (receive != m_receive.end()) {
        for (const ReceiveRecord &record : receive->second)
            text += Rendering::receiveLabel() + Rendering::record(record) + QLatin1Char('\n');
    }
    return text.trimmed();
}
