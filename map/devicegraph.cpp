// SPDX-License-Identifier: GPL-3.0-or-later
// Who sends what to whom: the devices of a rule text and the flows between them.
#include "map/devicegraph.h"

#include "language/deviceid.h"
#include "language/nametables.h"
#include "language/receiverule.h"
#include "language/rendering.h"
#include "language/ruledocument.h"

#include <QHash>

#include <bitset>

namespace {

const QChar enDash(0x2013);

QString sensorNames(int mask)
{
    QStringList names;
    for (int sensor = 0; sensor < 16; ++sensor) {
        if (mask & (1 << sensor))
            names.append(NameTables::sensors().at(sensor));
    }
    return names.join(QLatin1Char(','));
}

// What one side of a pair carries: the solid flows or the dashed ones.
struct Flows
{
    int sensors = 0;
    QStringList drives;
    std::map<QString, int> written; // each rule line as written, and how often
    int rules = 0;
    int line = 0;
    QString rule;

    void add(const DeviceGraph::Rule &from, int mask, const QString &drive = QString())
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
    return fromDocument(RuleDocument(text));
}

// Every rule line of the document, in order, read again from its text: the graph shows each
// rule as written and what its receiver drives.
QVector<DeviceGraph::Rule> DeviceGraph::rulesOf(const RuleDocument &document)
{
    QVector<Rule> rules;
    document.forEachRule([&](const RuleDocument::RulePlace &place, const LineFacts &) {
        BlockFacts::forEachLine(document.blockText(place.block), [&](int index, QStringView line, int) {
            if (index == place.index)
                rules.append({line.toString(), RuleLine::read(line), place.line});
        });
        return true;
    });
    return rules;
}

bool DeviceGraph::verifies(const RuleDocument &document)
{
    // An empty text is an empty document, which does not verify.
    const bool empty = document.blockCount() == 1 && document.blockText(0).isEmpty();
    return !empty && document.totals().errors() == 0;
}

DeviceGraph DeviceGraph::fromDocument(const RuleDocument &document)
{
    DeviceGraph graph;
    if (!verifies(document))
        return graph;
    graph.m_verified = true;
    // Devices in ascending order first, so the layout sees them in a steady order.
    for (int id : document.totals().devicesWithRules())
        graph.deviceNode(id);
    const QVector<Rule> rules = rulesOf(document);
    graph.addRecords(rules);

    // What meets is asked of the routing check, what does not is its warnings: the map dashes
    // exactly what the warnings name.
    const RoutingCheck &routing = document.routing();
    const QVector<RoutingCheck::Warning> &warnings = document.warnings();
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
    int next = 0; // the first warning not yet drawn
    for (const Rule &r : rules) {
        while (next < warnings.size() && warnings.at(next).line < r.line)
            ++next;
        bool unfed = false;
        for (; next < warnings.size() && warnings.at(next).line == r.line; ++next) {
            const RoutingCheck::Warning &warning = warnings.at(next);
            if (!warning.isRouting())
                continue;
            if (warning.kind == RoutingCheck::Warning::Kind::Unfed) {
                unfed = true;
                continue;
            }
            const int to = warning.isRange() ? graph.rangeNode(warning.device, warning.last)
                                             : graph.deviceNode(warning.device);
            pair(graph.deviceNode(warning.sender), to).unmet.add(r, warning.sensors);
        }
        if (r.rule.hasSend) {
            // Each device the rule reaches once, however many of its destinations take it in.
            const int sender = graph.deviceNode(r.rule.sender);
            const int mask = r.rule.send.mask();
            std::bitset<256> reached;
            for (const SendRecord::Destination &destination : r.rule.send.destinations()) {
                for (int id = destination.low(); id <= destination.high(); ++id)
                    reached.set(size_t(id));
            }
            for (int id = 0; id < 256; ++id) {
                const int taken = reached.test(size_t(id)) ? routing.takenBy(id, r.rule.sender, mask) : 0;
                if (taken != 0)
                    pair(sender, graph.deviceNode(id)).met.add(r, taken);
            }
        }
        if (r.rule.hasReceive)
            graph.addReceive(r, !unfed,
                             pair(graph.deviceNode(r.rule.receive.sender()), graph.deviceNode(r.rule.receiver)));
    }
    graph.addEdges(pairs);
    graph.markProgrammed(document);
    return graph;
}

void DeviceGraph::addReceive(const Rule &r, bool fed, PairFlows &flows)
{
    const ReceiveRule::Match m = ReceiveRule::match(r.text);
    const int sensor = r.rule.receive.sensor();
    QString drive = NameTables::sensors().at(sensor) + QString::fromUtf8(" → ") + m.action.toString();
    if (m.hasMapping)
        drive += QLatin1Char(' ') + m.mapping.toString();
    (fed ? flows.met : flows.unmet).add(r, 1 << sensor, drive);
    QStringList &actions = m_nodes[flows.to].actions;
    if (!actions.contains(m.action))
        actions.append(m.action.toString());
}

// The records each device receives, in rule order, as the verification pass makes them.
void DeviceGraph::addRecords(const QVector<Rule> &rules)
{
    for (const Rule &r : rules) {
        if (r.rule.hasSend)
            m_send[r.rule.sender].push_back(r.rule.send);
        if (r.rule.hasReceive)
            m_receive[r.rule.receiver].push_back(r.rule.receive);
    }
}

// Who has rules of its own, and where the first of them is.
void DeviceGraph::markProgrammed(const RuleDocument &document)
{
    for (int id : document.totals().devicesWithRules()) {
        Node &node = m_nodes[deviceNode(id)];
        node.programmed = true;
        node.firstLine = document.firstRuleLine(id);
    }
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
