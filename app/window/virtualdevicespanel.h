// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual devices' dock: one row per device with what it received, and the button that
// stops them.
#pragma once

#include <QWidget>

#include <map>
#include <set>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class VirtualDevices;

// A row reads "5: 127.0.0.5 | programado | 4 | 250,0 ms"; under it, once opened, the
// device's program as rule lines and then the problems of its messages. Rows follow the
// devices as their messages come, all the rows that changed drawn again together once the
// events in hand are handled, so that a parallel upload to every device costs one pass per
// turn of the event loop, not one per datagram.
class VirtualDevicesPanel : public QWidget
{
    Q_OBJECT

public:
    explicit VirtualDevicesPanel(const VirtualDevices *devices, QWidget *parent = nullptr);

    // A row for every device listened to, made again.
    void showDevices();
    // The device's row shows it again soon.
    void deviceChanged(int id);
    // Running: the line above the rows says where they listen, and the button stops them.
    void setRunning(bool running);
    void setStopEnabled(bool enabled);

    // As wide as the rows' columns, which the user may then narrow.
    int preferredWidth() const;

    QTreeWidget *rows() const { return m_rows; }
    QPushButton *stopButton() const { return m_stop; }
    QLabel *statusLine() const { return m_status; }

signals:
    void stopRequested();
    // A row, or a line under it, activated: the device to show in the text.
    void deviceChosen(int id);

private:
    // How much of a device's program its row holds, so that records coming one at a time
    // add one line each instead of making the row again.
    struct Shown
    {
        QTreeWidgetItem *item = nullptr;
        int programmings = 0;
        int sends = 0;
        int receives = 0;
        int problems = 0;
    };

    void sizeColumns();
    void showSoon();
    void showChanged();
    void showRow(int id, Shown &shown);
    void showProgram(int id, Shown &shown);
    void updateStatus();

    const VirtualDevices *m_devices;
    QLabel *m_status;
    QTreeWidget *m_rows;
    QPushButton *m_stop;
    std::map<int, Shown> m_shown;
    std::set<int> m_changed;
    bool m_showing = false; // a pass over the changed rows is on its way
    bool m_running = false;
};
