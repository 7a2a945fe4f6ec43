// SPDX-License-Identifier: GPL-3.0-or-later
// The state of every device the uploads of one text have reached, kept after they end: what
// the map and the list of devices left unprogrammed show.
#include "upload/uploadstates.h"

#include "upload/transcripttext.h"
#include "upload/uploadsequence.h"

#include <algorithm>

// Keeps the latest state of each device by id, fed by the signal of a followed upload sequence or
// by direct calls to set(). The map and the running count of unprogrammed devices change together,
// before any signal goes out, so slots read matching values. The list queries share one filter
// over the map.
void UploadStates::follow(const UploadSequence *sequence)
{
    connect(sequence, &UploadSequence::deviceChanged, this, &UploadStates::set);
}

void UploadStates::set(int id, const DeviceUploadState &state)
{
    DeviceUploadState &kept = m_states[id];
    const bool wasUnprogrammed = kept.unprogrammed();
    // Also true when a device stays unprogrammed but its details differ, such as a new failure
    // reason, though the count then moves by 0.
    const bool changedUnprogrammed = (wasUnprogrammed || state.unprogrammed()) && kept != state;
    // Needs the old state, so it comes before the assignment: Failed to Programmed adds 0 - 1 =
    // -1.
    m_unprogrammed += int(state.unprogrammed()) - int(wasUnprogrammed);
    kept = state;
    emit deviceChanged(id);
    if (changedUnprogrammed)
        emit unprogrammedChanged();
}

void UploadStates::clear()
{
    if (m_states.empty())
        return;
    const bool hadUnprogrammed = m_unprogrammed > 0;
    m_states.clear();
    m_unprogrammed = 0;
    emit cleared();
    if (hadUnprogrammed)
        emit unprogrammedChanged();
}

const DeviceUploadState *UploadStates::state(int id) const
{
    const auto found = m_states.find(id);
    // Points into the map: a later set() for this id changes what it shows, and clear() leaves it
    // dangling.
    return found == m_states.end() ? nullptr : &found->second;
}

std::vector<int> UploadStates::unprogrammed() const
{
    return idsWhere(&DeviceUploadState::unprogrammed);
}

std::vector<int> UploadStates::retryable() const
{
    return idsWhere(&DeviceUploadState::retryable);
}

bool UploadStates::allProgrammed() const
{
    // all_of is true on an empty range, so the first test makes no devices count as false.
    return !m_states.empty()
        && std::all_of(m_states.begin(), m_states.end(), [](const auto &entry) { return entry.second.programmed(); });
}

std::vector<int> UploadStates::idsWhere(bool (DeviceUploadState::*test)() const) const
{
    std::vector<int> ids;
    // std::map iterates by key, which gives the ascending ids.
    for (const auto &[id, state] : m_states) {
        if ((state.*test)())
            ids.push_back(id);
    }
    return ids;
}

QString UploadStates::outcomeText(const DeviceUploadState &state)
{
    switch (state.kind) {
    case DeviceState::Waiting:
        return QStringLiteral("en espera");
    case DeviceState::Programming:
        return QStringLiteral("programando: %1 de %2 mensajes").arg(state.sent).arg(state.total);
    case DeviceState::Programmed:
        return state.doneWord();
    case DeviceState::Failed:
        return TranscriptText::failedOutcome(state.reason, TranscriptText::halfway(state));
    case DeviceState::InvalidAddress:
        return TranscriptText::invalidOutcome();
    case DeviceState::NotReached:
        return TranscriptText::notReachedOutcome(state.reason);
    }
    return QString();
}
