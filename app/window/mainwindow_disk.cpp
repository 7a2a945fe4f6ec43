// SPDX-License-Identifier: GPL-3.0-or-later
// The document's file changed outside: the bar above the editor, its answers, and the
// question a save over the change asks there.
#include "app/window/mainwindow.h"

#include "app/editor/ruleeditor.h"
#include "app/window/diskchangebar.h"
#include "base/filename.h"
#include "files/documentfile.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Puts text in the editor as one step to undo, replacing only what lies between the start
// and the end the two texts share: the cursor, the view and the colours of the lines around
// a change stay as they were, and a short change to a long file costs what it changed.
void replaceChangedPart(RuleEditor *editor, const QString &text)
{
    const QString old = editor->text();
    const int shorter = qMin(old.size(), text.size());
    int start = 0;
    while (start < shorter && old.at(start) == text.at(start))
        ++start;
    int end = 0;
    while (end < shorter - start && old.at(old.size() - 1 - end) == text.at(text.size() - 1 - end))
        ++end;
    if (start == old.size() && start == text.size())
        return;
    // Never between the two halves of a character.
    if (start > 0 && old.at(start - 1).isHighSurrogate())
        --start;
    if (end > 0 && old.at(old.size() - end).isLowSurrogate())
        --end;
    QTextCursor cursor(editor->document());
    cursor.setPosition(start);
    cursor.setPosition(old.size() - end, QTextCursor::KeepAnchor);
    editor->insertExact(cursor, text.mid(start, text.size() - start - end));
}

} // namespace

void MainWindow::create_disk_watch()
{
    m_disk = new DiskWatch(this);
    connect(m_disk, &DiskWatch::stateChanged, this, &MainWindow::show_disk_state);
}

DiskChangeBar *MainWindow::disk_bar()
{
    if (m_diskBar)
        return m_diskBar;
    m_diskBar = new DiskChangeBar;
    m_diskBar->hide();
    // Above the editor, where the eye is, and out of the way of the console.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->insertWidget(0, m_diskBar);
    m_diskBar->setAnswersEnabled(!busy());
    connect(this, &MainWindow::busy_changed, m_diskBar, [this](bool busy) { m_diskBar->setAnswersEnabled(!busy); });
    connect(m_diskBar, &DiskChangeBar::reloadChosen, this, &MainWindow::reload_from_disk);
    connect(m_diskBar, &DiskChangeBar::keepChosen, this, &MainWindow::keep_mine);
    return m_diskBar;
}

void MainWindow::show_disk_state(DiskWatch::State state)
{
    const QString name = FileName::shown(QFileInfo(m_disk->path()).fileName());
    switch (state) {
    case DiskWatch::State::Same:
        if (m_diskBar)
            m_diskBar->hide();
        return;
    case DiskWatch::State::Changed:
        // A save waiting for the answer keeps waiting, whatever else happens to the file.
        if (!m_diskBar || m_diskBar->isHidden() || m_diskBar->reason() != DiskChangeBar::Reason::SaveWaiting)
            disk_bar()->showFor(DiskChangeBar::Reason::Changed, name);
        return;
    case DiskWatch::State::Missing:
        // The text is now nowhere on disk: closing asks about it, as about any unsaved change.
        m_editor->document()->setModified(true);
        disk_bar()->showFor(DiskChangeBar::Reason::Missing, name);
        return;
    }
}

bool MainWindow::stopped_by_outside_change(const QString &target)
{
    if (target != m_disk->path() || m_disk->check() != DiskWatch::State::Changed)
        return false;
    // The question is the bar: nothing waits for it, and its answer saves or reloads.
    disk_bar()->showFor(DiskChangeBar::Reason::SaveWaiting, FileName::shown(QFileInfo(target).fileName()));
    return true;
}

// "Recargar": the file's text in the editor, as one step Ctrl+Z takes back, so that the
// reload never loses what was typed.
void MainWindow::reload_from_disk()
{
    if (busy() || m_disk->path().isEmpty())
        return;
    const QString path = m_disk->path();
    const FileIdentity before = FileIdentity::of(path);
    QString text;
    QString error;
    bool mark = false;
    if (!DocumentFile::read(path, &text, &error, &mark)) {
        dialog_critical(error);
        return;
    }
    m_byteOrderMark = mark;
    replaceChangedPart(m_editor, text);
    m_editor->document()->setModified(false);
    m_diskBar->hide();
    // Known as it was before reading: a change made meanwhile shows the bar again.
    m_disk->watch(path, before);
    if (m_disk->state() != DiskWatch::State::Same)
        show_disk_state(m_disk->state());
}

// "Mantener el mío": the editor's text stands, and differs from the file's; the save that
// asked goes ahead.
void MainWindow::keep_mine()
{
    if (busy())
        return;
    const bool saveWaiting = m_diskBar->reason() == DiskChangeBar::Reason::SaveWaiting;
    m_diskBar->hide();
    m_disk->acceptCurrent();
    m_editor->document()->setModified(true);
    if (saveWaiting)
        file_save();
}
