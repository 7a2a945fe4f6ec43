// SPDX-License-Identifier: GPL-3.0-or-later
// Who sends what to whom: the devices of a rule text and the flows between them.
#pragma once

#include "language/records.h"
#include "language/ruleline.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <map>

class RuleDocument;

// Built from a document that verifies. Each sender → receiver pair is one edge carrying the
// sensors that reach the receiver and what the receiver drives with them. What never meets,
// as the routing warnings name it, is a second, dashed edge: an unfed receive rule on the
// pair of its sender and receiver, the sensors a destination never takes on the pair of the
// sender and that destination. A send to a range reaches the members that take its sensors
// as pairs of their own; the range, one node, gets the dashed edge of the sensors none of
// its members takes. Repeated rules add to the same edge and are counted.
class DeviceGraph
{
public:
    struct Node
    {
        enum class Kind { Device, Range };
        Kind kind = Kind::Device;
        int id = 0;              // the device (Device), or the first ID as written (Range)
        int last = 0;            // the last ID as written (Range)
        QString label;           // "5", or "9–12"
        bool programmed = false; // it has rules of its own and receives an upload
        bool invalid = false;    // no host address: 0, 255 and above
        int firstLine = 0;       // its first rule line, 0 when it has none
        QStringList actions;     // the actions it drives, each once, in rule order
        bool sends = false;      // it is the start of an edge
        bool receives = false;   // it is the end of an edge
    };
    struct Edge
    {
        int from = 0;         // node index
        int to = 0;           // node index
        int sensors = 0;      // the sensors' mask
        QString label;        // "t1,ax", with " ×3" when one rule is written three times
        QStringList drives;   // what the receiver does with them: "t1 → Vol [10,100]"
        bool warning = false; // the dashed edge: rules whose other side is missing
        int rules = 0;        // rule lines merged into this edge
        int line = 0;         // the first of them
        QString rule;         // that line as written
    };

    // A rule line as the graph keeps it while it is built.
    struct Rule
    {
        QString text;
        RuleLine rule;
        int line = 0;
    };

    // Empty, with verified() false, when the document does not verify.
    static DeviceGraph fromDocument(const RuleDocument &document);
    // The same for a whole text.
    static DeviceGraph fromText(QStringView text);

    bool verified() const { return m_verified; }
    const QVector<Node> &nodes() const { return m_nodes; }
    const QVector<Edge> &edges() const { return m_edges; }
    // The node of a device, or -1.
    int nodeOf(int id) const;
    // The records a device receives, as the upload transcript shows them, one per line.
    QString recordsOf(int id) const;
    // "Vol +2": the first action a device drives and how many others, empty when none.
    static QString actionSummary(const Node &node);
    // The edge's hover text: its first rule, the sensors, what they drive, and the count.
    static QString describe(const Edge &edge, const QVector<Node> &nodes);

private:
    struct PairFlows;
    static bool verifies(const RuleDocument &document);
    static QVector<Rule> rulesOf(const RuleDocument &document);
    int deviceNode(int id);
    int rangeNode(int first, int last);
    void addRecords(const QVector<Rule> &rules);
    void addReceive(const Rule &r, bool fed, PairFlows &flows);
    void addEdges(const QVector<PairFlows> &pairs);
    void markProgrammed(const RuleDocument &document);

    bool m_verified = false;
    QVector<Node> m_nodes;
    QVector<Edge> m_edges;
    std::map<int, int> m_deviceNodes;
    std::map<std::pair<int, int>, int> m_rangeNodes;
    SendTable m_send;
    ReceiveTable m_receive;
};
