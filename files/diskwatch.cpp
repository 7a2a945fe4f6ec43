// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the document's file on disk.
#include "files/diskwatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

DiskWatch::DiskWatch(QObject *parent) : QObject(parent), m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &DiskWatch::check);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::check);
}

DiskWatch::~DiskWatch() = default;

void DiskWatch::watch(const QString &path, const FileIdentity &known)
{
    if (path.isEmpty()) {
        stop();
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (path != m_path || folder != m_folder)
        stop();
    m_path = path;
    m_known = known;
    if (m_folder != folder && QFileInfo(folder).isDir()) {
        m_folder = folder;
        m_watcher->addPath(folder);
    }
    check();
}

void DiskWatch::stop()
{
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_path.clear();
    m_folder.clear();
    m_known = FileIdentity();
    m_followed = FileIdentity();
    setState(State::Same);
}

DiskWatch::State DiskWatch::check()
{
    if (m_path.isEmpty())
        return m_state;
    const FileIdentity now = FileIdentity::of(m_path);
    follow(now);
    if (now == m_known)
        setState(State::Same);
    else
        setState(now.exists() ? State::Changed : State::Missing);
    return m_state;
}

// The watcher keeps following an inode that is no longer under the name, and drops the name
// altogether once that inode is deleted: the file now under the name is followed afresh.
void DiskWatch::follow(const FileIdentity &now)
{
    const bool watched = m_watcher->files().contains(m_path);
    if (watched && now.sameFileAs(m_followed))
        return;
    if (watched)
        m_watcher->removePath(m_path);
    m_followed = FileIdentity();
    if (now.exists() && m_watcher->addPath(m_path))
        m_followed = now;
}

void DiskWatch::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
