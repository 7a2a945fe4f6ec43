// SPDX-License-Identifier: GPL-3.0-or-later
// The question of a close during an upload: stop it now and close, or go on uploading.
#pragma once

#include <QMessageBox>
#include <QPointer>

class QPushButton;
class UploadStates;

// Opened, never executed: the upload goes on while it waits, and the devices it says would
// be left half-programmed follow the states as they change. Escape, Enter and the title
// bar's close all keep uploading.
class StopUploadQuestion : public QMessageBox
{
    Q_OBJECT

public:
    StopUploadQuestion(const UploadStates *states, QWidget *parent);

    // What stopping now would leave: "El dispositivo 5 quedará a medio programar." for the
    // devices that have had some of their messages and not all.
    static QString consequence(const UploadStates &states);

    QPushButton *stopButton() const { return m_stop; }
    QPushButton *keepButton() const { return m_keep; }

signals:
    void stopChosen();
    void keepChosen();

private:
    void refresh();

    QPointer<const UploadStates> m_states;
    QPushButton *m_stop;
    QPushButton *m_keep;
};
