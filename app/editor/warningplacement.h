// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the routing warnings of a whole text onto the blocks of the rule editor, a slice at a
// time.
#pragma once

#include "language/routingcheck.h"

#include <QObject>
#include <QTextBlock>
#include <QTimer>
#include <QVector>

class BlockStates;

// Tens of thousands of warnings never hold the window: they go onto their blocks in one walk
// over the document, in document order, in slices of a few milliseconds each run from the
// event loop. An edit in between makes the warnings old, and the walk stops.
class WarningPlacement : public QObject
{
    Q_OBJECT

public:
    WarningPlacement(BlockStates &states, QObject *parent = nullptr);

    // Starts placing the warnings of the text at revision; nothing when the text has changed
    // since.
    void place(int revision, const QVector<RoutingCheck::Warning> &warnings);
    // One slice: each block gets the new warnings of its lines and loses those the new check
    // no longer gives. False when the walk is done or no longer applies.
    bool placeSlice();

signals:
    // A slice changed the warnings of some blocks.
    void placed();

private:
    BlockStates &m_states;
    int m_revision = -1;
    QVector<RoutingCheck::Warning> m_warnings;
    int m_next = 0;
    QTextBlock m_block; // walked through the whole document once
    int m_blockFirstLine = 1;
    // Not a pause: each slice only waits for the event loop to run what is queued.
    QTimer m_slices;
};
