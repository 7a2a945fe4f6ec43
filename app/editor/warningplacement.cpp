// SPDX-License-Identifier: GPL-3.0-or-later
// Puts the routing warnings of a whole text onto the blocks of the rule editor, a slice at a
// time.
#include "app/editor/warningplacement.h"

#include "app/editor/blockstates.h"
#include "app/editor/formatstamp.h"

#include <QElapsedTimer>
#include <QTextDocument>

namespace {
// How long one slice may take before it lets the event loop run.
constexpr qint64 sliceNanoseconds = 4000000;
} // namespace

WarningPlacement::WarningPlacement(BlockStates &states, QObject *parent) : QObject(parent), m_states(states)
{
    connect(&m_slices, &QTimer::timeout, this, &WarningPlacement::placeSlice);
}

void WarningPlacement::place(int revision, const QVector<RoutingCheck::Warning> &warnings)
{
    // A check of an older text: the newer one is on its way.
    if (revision != m_states.revision())
        return;
    m_revision = revision;
    m_warnings = warnings;
    m_next = 0;
    m_block = m_states.document()->firstBlock();
    m_blockFirstLine = 1;
    m_slices.start(0);
}

bool WarningPlacement::placeSlice()
{
    if (m_revision != m_states.revision()) {
        m_slices.stop();
        return false;
    }
    QElapsedTimer slice;
    slice.start();
    while (m_block.isValid() && slice.nsecsElapsed() < sliceNanoseconds) {
        LineState *state = BlockStates::stateOf(m_block);
        const int lines = 1 + (state ? state->extraLines() : 0);
        const int first = m_next;
        while (m_next < m_warnings.size() && m_warnings.at(m_next).line < m_blockFirstLine + lines)
            ++m_next;
        // Exactly as many as the block has: there are as many of these as warned blocks.
        QVector<RoutingCheck::Warning> own = m_warnings.mid(first, m_next - first);
        for (RoutingCheck::Warning &warning : own)
            warning.line -= m_blockFirstLine;
        if (own != (state ? state->warnings() : QVector<RoutingCheck::Warning>())) {
            m_states.stateFor(m_block)->setWarnings(own);
            FormatStamp::markStale(m_block);
        }
        m_blockFirstLine += lines;
        m_block = m_block.next();
    }
    emit placed();
    if (!m_block.isValid())
        m_slices.stop();
    return m_block.isValid();
}
