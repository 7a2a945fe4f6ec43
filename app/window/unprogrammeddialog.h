// SPDX-License-Identifier: GPL-3.0-or-later
// "Dispositivos sin programar": the devices the uploads left unprogrammed, each with its
// address and why, beside the window.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTreeWidget;
class UploadStates;

// Not modal: it stays open while the user edits, retries or looks at the map, and follows
// the states as they change.
class UnprogrammedDialog : public QDialog
{
    Q_OBJECT

public:
    UnprogrammedDialog(const UploadStates *states, QWidget *parent);

    // "1 dispositivo sin programar", "3 dispositivos sin programar".
    static QString countText(int count);

    void setRetryEnabled(bool enabled);

    QTreeWidget *list() const { return m_list; }
    // "Reintentar fallidos".
    QPushButton *retryButton() const { return m_retryButton; }
    // What shows in the list's place when it is empty.
    QLabel *emptyLabel() const { return m_empty; }

signals:
    // An entry was activated: show the device's rules.
    void deviceChosen(int id);
    // "Reintentar fallidos".
    void retryRequested();

private:
    void refresh();
    void showEmptyText();
    static QString emptyText(const UploadStates &states);

    QPointer<const UploadStates> m_states;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_retryButton = nullptr;
    QLabel *m_empty = nullptr;
};
