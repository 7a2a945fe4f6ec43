// SPDX-License-Identifier: GPL-3.0-or-later
// The state of every device the uploads of one text have reached, kept after they end: what
// the map and the list of devices left unprogrammed show.
#pragma once

#include "upload/deviceuploadstate.h"

#include <QObject>

#include <map>
#include <vector>

class UploadSequence;

// Uploads of the same text on the same network add up: a retry of some devices leaves the
// states of the others as they were. Whoever owns the text clears it when the text or the
// network changes.
class UploadStates : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes each device's state from the upload as it runs.
    void follow(const UploadSequence *sequence);
    void set(int id, const DeviceUploadState &state);
    void clear();

    bool isEmpty() const { return m_states.empty(); }
    // The state of a device, or nothing when no upload reached it.
    const DeviceUploadState *state(int id) const;
    const std::map<int, DeviceUploadState> &all() const { return m_states; }
    // Failed, invalid or not reached, ascending.
    std::vector<int> unprogrammed() const;
    // The unprogrammed ones another upload may program, ascending.
    std::vector<int> retryable() const;
    int unprogrammedCount() const { return m_unprogrammed; }
    // Every device reached is known to hold what was sent (DeviceUploadState::programmed()):
    // virtual devices on this computer. Never true of a real network.
    bool allProgrammed() const;

    // What became of a device, as the console's summary says it: "falló: ...".
    static QString outcomeText(const DeviceUploadState &state);

signals:
    void deviceChanged(int id);
    // The unprogrammed devices, or what is known of one of them, changed.
    void unprogrammedChanged();
    void cleared();

private:
    std::vector<int> idsWhere(bool (DeviceUploadState::*test)() const) const;

    std::map<int, DeviceUploadState> m_states;
    int m_unprogrammed = 0;
};
