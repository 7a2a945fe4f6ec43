// SPDX-License-Identifier: GPL-3.0-or-later
// Who sends what to whom: the devices of a rule text and the flows between them.
#pragma once

#include "records.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <map>

// Built from a text that verifies; every device named anywhere is a node. A send rule gives
// an edge from its sender to each destination, a range of more than three devices being one
// node of its own; a receive rule gives an edge from the sender it names to its receiver.
// Edges of rules that can never meet (the routing warnings) are marked.
class DeviceGraph
{
public:
    struct Node
    {
        enum class Kind { Device, Range };
        Kind kind = Kind::Device;
        int id = 0;          // the device (Device), or the first ID as written (Range)
        int last = 0;        // the last ID as written (Range)
        QString label;       // "5", or "9–12"
        bool programmed = false; // it has rules of its own and receives an upload
        bool invalid = false;    // no host address: 0, 255 and above
        int firstLine = 0;       // its first rule line, 0 when it has none
    };
    struct Edge
    {
        enum class Kind { Send, Receive };
        Kind kind = Kind::Send;
        int from = 0; // node index
        int to = 0;   // node index
        QString label;  // "t1,ax" or "t1 → Vol [10,100]"
        bool warning = false;
        int line = 0;   // the rule's line
        QString rule;   // the rule's line as written
    };

    // Empty, with verified() false, when the text does not verify.
    static DeviceGraph fromText(QStringView text);

    bool verified() const { return m_verified; }
    const QVector<Node> &nodes() const { return m_nodes; }
    const QVector<Edge> &edges() const { return m_edges; }
    // The node of a device, or -1.
    int nodeOf(int id) const;
    // The records a device receives, as the upload transcript shows them, one per line.
    QString recordsOf(int id) const;

private:
    int deviceNode(int id);
    int rangeNode(int first, int last);

    bool m_verified = false;
    QVector<Node> m_nodes;
    QVector<Edge> m_edges;
    std::map<int, int> m_deviceNodes;
    std::map<std::pair<int, int>, int> m_rangeNodes;
    SendTable m_send;
    ReceiveTable m_receive;
};
