// SPDX-License-Identifier: GPL-3.0-or-later
// The window's virtual devices: devices listening inside the program on a loopback network,
// their dock, and what each one holds after an upload, as the map is told it.
#pragma once

#include "language/verificationresult.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QDockWidget;
class QMainWindow;
class TimeSource;
class VirtualDevices;
class VirtualDevicesPanel;
struct DeviceUploadState;

// Made the first time the user starts virtual devices, never at the window's start. The
// devices live on the window's thread: each datagram is read when the event loop turns, and
// timed on the window's time (the kernel's arrival stamp on the system's).
class VirtualDevicesHost : public QObject
{
    Q_OBJECT

public:
    VirtualDevicesHost(QMainWindow *window, const TimeSource &time);
    ~VirtualDevicesHost() override;

    // Listens as each device that names a host, at prefix followed by its ID, port 12000,
    // and shows the dock. False, with the reason, when an address cannot be had: then
    // nothing is left listening.
    bool start(const std::vector<int> &devices, const QString &prefix, QString *error);
    // Closes every socket. The dock keeps what they received.
    void stop();
    bool isRunning() const;
    // "127.0.0.1", the address of the network choice's entry for them.
    QString address() const;
    QString prefix() const;

    // Before an upload of verified to devices: each of them is listened to, and every
    // device counts its programming against its records. Empty, or why a device could not
    // be listened to.
    QString prepareUpload(const VerificationResult &verified, const std::vector<int> &devices);
    // The upload has ended: what each device holds is compared with the text uploaded, and
    // kept so from then on, as datagrams come.
    void uploadEnded();
    // What the device's virtual device received and where it differs from the text
    // uploaded, written into its upload state; nothing before an upload to them has ended,
    // nor for a device still being programmed.
    void describe(int id, DeviceUploadState *state) const;
    void setStopEnabled(bool enabled);

    QDockWidget *dock() const { return m_dock; }
    VirtualDevicesPanel *panel() const { return m_panel; }
    const VirtualDevices &devices() const { return *m_devices; }

signals:
    // The dock's button.
    void stopRequested();
    // A device's row activated: its rules to show.
    void deviceChosen(int id);
    // What describe() writes of the device may have changed.
    void notesChanged(int id);

private:
    bool listen(const std::vector<int> &devices, QString *error);
    void deviceChanged(int id);
    void compareSoon();
    void compare();
    void setRunning(bool running);

    QMainWindow *m_window;
    VirtualDevices *m_devices;
    QDockWidget *m_dock;
    VirtualDevicesPanel *m_panel;
    VerificationResult m_expected; // the text of the last upload to them
    bool m_marking = false;        // that upload has ended: the map tells what they hold
    bool m_comparing = false;      // a comparison is on its way
    bool m_sized = false;          // the dock was given its first height
    std::map<int, QStringList> m_differences;
};
