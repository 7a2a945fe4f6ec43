// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the document's file on disk and says when it is no longer what the document was
// read from or last saved as.
#pragma once

#include "files/fileidentity.h"

#include <QObject>
#include <QString>

class QFileSystemWatcher;

// The file is watched, and so is its folder: a watcher follows an inode, not a name, so an
// editor that writes a new file and renames it over ours leaves it following the old inode
// (or nothing, once that inode is gone), and a file deleted and made again is seen only in
// its folder. Every signal of the watcher comes to check(), which compares the file's
// identity with the one known and, when the name now leads to another inode, follows that
// one instead. A watcher can still miss a change (the folder on a network file system, a
// watch refused for lack of room), which is why a save calls check() itself before it writes.
//
// Our own save is no change: the window gives the identity the save left with watch(), and
// the watcher's signals for it, which arrive after the save has returned, find it the same.
class DiskWatch : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Same,    // as known
        Changed, // there, but not as known: another text, or another file under the name
        Missing, // the name leads to nothing: deleted or moved away
    };
    Q_ENUM(State)

    explicit DiskWatch(QObject *parent = nullptr);
    ~DiskWatch() override;

    // Follows path, whose content the document holds as it was when the file had the identity
    // known, and checks it at once: a file that changed while it was read shows as Changed.
    void watch(const QString &path, const FileIdentity &known);
    // The file as it is now becomes what the document holds.
    void acceptCurrent() { watch(m_path, FileIdentity::of(m_path)); }
    // Follows nothing, as for an untitled document.
    void stop();

    const QString &path() const { return m_path; }
    State state() const { return m_state; }

    // Looks at the file now and returns its state; stateChanged() when it moved.
    State check();

signals:
    void stateChanged(DiskWatch::State state);

private:
    void follow(const FileIdentity &now);
    void setState(State state);

    QFileSystemWatcher *m_watcher;
    QString m_path;
    QString m_folder;
    FileIdentity m_known;
    FileIdentity m_followed; // the file the watcher follows under the name
    State m_state = State::Same;
};
