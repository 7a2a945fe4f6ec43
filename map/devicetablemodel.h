// SPDX-License-Identifier: GPL-3.0-or-later
// The device map as a table: senders as rows, receivers as columns, each cell the sensors
// one sends the other; for the window's table and for "qcfc map --format table-html".
#pragma once

#include "map/devicegraph.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QVector>

class DeviceTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DeviceTableModel(QObject *parent = nullptr);

    void setGraph(const DeviceGraph &graph);
    // Colours of cells that only hold rules whose other side is missing.
    void setWarningColour(const QColor &colour) { m_warningColour = colour; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row and the column of a device, -1 where it sends or receives nothing.
    int rowOf(int id) const;
    int columnOf(int id) const;
    // "t1,ax", with "?" after sensors nobody answers; empty where nothing flows.
    QString cellText(int row, int column) const;
    // What the receiver does with them, and the rules, for hovering.
    QString cellDetails(int row, int column) const;
    bool cellIsWarning(int row, int column) const;
    // The line of the first rule of a cell, 0 for an empty one.
    int cellLine(int row, int column) const;

    // The whole table as a web page, every text escaped, its headers staying in view.
    QByteArray html(const QString &title) const;

private:
    QVector<int> cellEdges(int row, int column) const;
    int sectionOf(const QVector<int> &nodes, int id) const;
    QString headerText(int node) const;

    DeviceGraph m_graph;
    QVector<int> m_rows;      // node indices of the senders
    QVector<int> m_columns;   // node indices of the receivers
    QVector<int> m_firstEdge; // by row × columns + column: the pair's first edge, or -1
    QColor m_warningColour = QColor(0xc9, 0x8b, 0x00);
};
