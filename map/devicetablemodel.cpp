// SPDX-License-Identifier: GPL-3.0-or-later
// The device map as a table: senders as rows, receivers as columns, each cell the sensors
// one sends the other; for the window's table and for "qcfc map --format table-html".
#include "map/devicetablemodel.h"

#include "base/xmltext.h"

#include <algorithm>

// Keeps its own copy of a device graph and serves it as a flat, read-only grid. setGraph must run
// before there is anything to show: it picks the nodes that send as rows and those that receive as
// columns, and indexes the first edge of each pair. Every question about a cell then goes through
// cellEdges, which turns row and column back into edges of the graph. The view roles in data and
// headerData and the web page from html draw on these same helpers, so both show the same texts.
DeviceTableModel::DeviceTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void DeviceTableModel::setGraph(const DeviceGraph &graph)
{
    // Rows, columns and the edge index change together, so views are told to drop their indexes
    // before the first change and to read again only after the last.
    beginResetModel();
    m_graph = graph;
    m_rows.clear();
    m_columns.clear();
    // Both go from node index to section, the reverse of m_rows and m_columns; -1 marks a node
    // without that section.
    QVector<int> rowOfNode(graph.nodes().size(), -1);
    QVector<int> columnOfNode(graph.nodes().size(), -1);
    for (int i = 0; i < graph.nodes().size(); ++i) {
        // The two tests are independent: a device that sends and receives gets both a row and a
        // column, usually at different positions.
        if (graph.nodes().at(i).sends) {
            rowOfNode[i] = int(m_rows.size());
            m_rows.append(i);
        }
        if (graph.nodes().at(i).receives) {
            columnOfNode[i] = int(m_columns.size());
            m_columns.append(i);
        }
    }
    // One slot per cell, 64,000 for 253 devices all to all: found without hashing, made in
    // a millisecond. The edges of a pair come one after the other.
    m_firstEdge.fill(-1, m_rows.size() * m_columns.size());
    // Backwards, so that the lowest edge index of a pair is written last and stays. With 10
    // columns, edges 4 and 5 from row 1 to column 2 share slot 12: 5 goes in first, then 4
    // replaces it. Each edge needs its sender marked as sending and its receiver as receiving, or
    // the -1 above would enter the slot number.
    for (int i = int(graph.edges().size()) - 1; i >= 0; --i) {
        const DeviceGraph::Edge &edge = graph.edges().at(i);
        m_firstEdge[rowOfNode.at(edge.from) * m_columns.size() + columnOfNode.at(edge.to)] = i;
    }
    endResetModel();
}

int DeviceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DeviceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVector<int> DeviceTableModel::cellEdges(int row, int column) const
{
    QVector<int> edges;
    // The column needs its own check: with 10 columns, row 0 and column 10 would otherwise read
    // slot 10, which belongs to row 1, column 0.
    if (row < 0 || column < 0 || row >= m_rows.size() || column >= m_columns.size())
        return edges;
    const int first = m_firstEdge.at(row * m_columns.size() + column);
    // Walks on from the first edge and stops at another pair, which is enough only while the edges
    // of a pair are neighbours. An empty slot, -1, never enters the loop.
    for (int i = first; first >= 0 && i < m_graph.edges().size(); ++i) {
        const DeviceGraph::Edge &edge = m_graph.edges().at(i);
        if (edge.from != m_rows.at(row) || edge.to != m_columns.at(column))
            break;
        edges.append(i);
    }
    return edges;
}

QString DeviceTableModel::cellText(int row, int column) const
{
    QStringList parts;
    for (int edge : cellEdges(row, column)) {
        const DeviceGraph::Edge &e = m_graph.edges().at(edge);
        // A pair with a plain edge "t1" and a dashed edge "ax" reads "t1 ax?".
        parts << (e.warning ? e.label + QLatin1Char('?') : e.label);
    }
    return parts.join(QLatin1Char(' '));
}

QString DeviceTableModel::cellDetails(int row, int column) const
{
    QStringList parts;
    for (int edge : cellEdges(row, column))
        parts << DeviceGraph::describe(m_graph.edges().at(edge), m_graph.nodes());
    return parts.join(QStringLiteral("\n\n"));
}

bool DeviceTableModel::cellIsWarning(int row, int column) const
{
    const QVector<int> edges = cellEdges(row, column);
    // all_of is true for an empty list, so a cell without edges has to be ruled out first. A cell
    // that mixes plain and dashed edges is no warning; only its text carries the "?".
    return !edges.isEmpty()
        && std::all_of(edges.cbegin(), edges.cend(), [this](int edge) { return m_graph.edges().at(edge).warning; });
}

int DeviceTableModel::cellLine(int row, int column) const
{
    const QVector<int> edges = cellEdges(row, column);
    // 0 stands for no line found yet. The edges need not be in line order: 12 and then 7 gives 7.
    int line = 0;
    for (int edge : edges) {
        const int at = m_graph.edges().at(edge).line;
        line = line == 0 ? at : qMin(line, at);
    }
    return line;
}

QVariant DeviceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole: {
        const QString details = cellDetails(index.row(), index.column());
        // An invalid value, rather than an empty string, says that the cell has no tooltip.
        return details.isEmpty() ? QVariant() : details;
    }
    case Qt::ForegroundRole:
        // Without a value the view keeps its normal text colour.
        return cellIsWarning(index.row(), index.column()) ? QVariant(m_warningColour) : QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

QString DeviceTableModel::headerText(int node) const
{
    return m_graph.nodes().at(node).label;
}

QVariant DeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVector<int> &nodes = orientation == Qt::Vertical ? m_rows : m_columns;
    if (section < 0 || section >= nodes.size())
        return QVariant();
    const DeviceGraph::Node &node = m_graph.nodes().at(nodes.at(section));
    if (role == Qt::DisplayRole)
        return headerText(nodes.at(section));
    if (role == Qt::ToolTipRole) {
        const QString drives = node.actions.join(QStringLiteral(", "));
        // Both texts go into one arg call, so a "%" and digit inside a label or action is not
        // taken for a placeholder.
        return orientation == Qt::Vertical
                 ? QString::fromUtf8("Envía: %1").arg(node.label)
                 : QString::fromUtf8("Recibe: %1%2")
                       .arg(node.label,
                            drives.isEmpty() ? QString() : QStringLiteral(" (") + drives + QLatin1Char(')'));
    }
    return QVariant();
}

int DeviceTableModel::sectionOf(const QVector<int> &nodes, int id) const
{
    for (int section = 0; section < nodes.size(); ++section) {
        const DeviceGraph::Node &node = m_graph.nodes().at(nodes.at(section));
        // A range's id is the first ID as written, so without the kind test "9–12" could be found
        // as device 9.
        if (node.kind == DeviceGraph::Node::Kind::Device && node.id == id)
            return section;
    }
    return -1;
}

int DeviceTableModel::rowOf(int id) const
{
    return sectionOf(m_rows, id);
}

int DeviceTableModel::columnOf(int id) const
{
    return sectionOf(m_columns, id);
}

QByteArray DeviceTableModel::html(const QString &title) const
{
    QString page;
    // A rough guess of 64 characters for each cell, headers included, to save regrowing the
    // string; longer content still fits.
    page.reserve(64 * (m_rows.size() + 1) * (m_columns.size() + 1));
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\" />\n<title>")
          + XmlText::escape(title)
          + QStringLiteral(
                "</title>\n<style>\n"
                "body { font-family: sans-serif; margin: 0; }\n"
                "table { border-collapse: separate; border-spacing: 0; font-size: 13px; }\n"
                "th, td { border: 1px solid #c8ccd4; padding: 2px 6px; text-align: center; white-space: nowrap; }\n"
                "thead th { position: sticky; top: 0; background: #dce8fb; z-index: 1; }\n"
                "tbody th { position: sticky; left: 0; background: #dce8fb; }\n"
                "thead th:first-child { left: 0; z-index: 2; }\n"
                "td.aviso { color: #c98b00; }\n"
                "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr><th>envía \\ recibe</th>");
    for (int column = 0; column < m_columns.size(); ++column)
        page += QStringLiteral("<th title=\"")
              + XmlText::escape(headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString()) + QStringLiteral("\">")
              + XmlText::escape(headerText(m_columns.at(column))) + QStringLiteral("</th>");
    page += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (int row = 0; row < m_rows.size(); ++row) {
        page += QStringLiteral("<tr><th>") + XmlText::escape(headerText(m_rows.at(row))) + QStringLiteral("</th>");
        for (int column = 0; column < m_columns.size(); ++column) {
            const QString text = cellText(row, column);
            if (text.isEmpty()) {
                page += QStringLiteral("<td></td>");
                continue;
            }
            // The class takes its colour from the style sheet above, so setWarningColour affects
            // the view but not this page.
            page += QStringLiteral("<td")
                  + (cellIsWarning(row, column) ? QStringLiteral(" class=\"aviso\"") : QString())
                  + QStringLiteral(" title=\"") + XmlText::escape(cellDetails(row, column)) + QStringLiteral("\">")
                  + XmlText::escape(text) + QStringLiteral("</td>");
        }
        page += QStringLiteral("</tr>\n");
    }
    page += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    // The encoding has to match the charset declared in the page's head.
    return page.toUtf8();
}
