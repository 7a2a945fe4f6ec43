// SPDX-License-Identifier: GPL-3.0-or-later
// The window's virtual devices, their dock, and what each one holds after an upload.
#include "app/window/virtualdeviceshost.h"

#include "app/window/virtualdevicespanel.h"
#include "language/deviceid.h"
#include "rehearsal/programcomparison.h"
#include "rehearsal/virtualdevices.h"
#include "upload/deviceuploadstate.h"

#include <QDockWidget>
#include <QMainWindow>

#include <algorithm>
#include <set>

namespace {

// While they listen the dock cannot be closed but by stopping them: a dock closed by its
// cross would leave devices listening out of sight.
void allowClosing(QDockWidget *dock, bool closable)
{
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    if (closable)
        features |= QDockWidget::DockWidgetClosable;
    dock->setFeatures(features);
}

} // namespace

VirtualDevicesHost::VirtualDevicesHost(QMainWindow *window, const TimeSource &time)
    : QObject(window), m_window(window), m_devices(new VirtualDevices(time, this)),
      m_dock(new QDockWidget(QStringLiteral("Dispositivos virtuales"), window)),
      m_panel(new VirtualDevicesPanel(m_devices, m_dock))
{
    m_dock->setObjectName(QStringLiteral("dispositivosVirtuales"));
    m_dock->setWidget(m_panel);
    window->addDockWidget(Qt::RightDockWidgetArea, m_dock, Qt::Vertical);
    connect(m_panel, &VirtualDevicesPanel::stopRequested, this, &VirtualDevicesHost::stopRequested);
    connect(m_panel, &VirtualDevicesPanel::deviceChosen, this, &VirtualDevicesHost::deviceChosen);
    connect(m_devices, &VirtualDevices::deviceChanged, this, &VirtualDevicesHost::deviceChanged);
}

VirtualDevicesHost::~VirtualDevicesHost()
{
    m_devices->stop();
}

bool VirtualDevicesHost::start(const std::vector<int> &devices, const QString &prefix, QString *error)
{
    std::vector<int> hosts;
    for (int id : devices) {
        if (DeviceId::isHost(id))
            hosts.push_back(id);
    }
    if (!m_devices->start(hosts, prefix, error)) {
        // What they received before is gone with the refused start.
        m_panel->showDevices();
        return false;
    }
    m_marking = false;
    m_differences.clear();
    m_panel->showDevices();
    setRunning(true);
    m_dock->show();
    m_dock->raise();
    // At first wide enough for its columns (the map, on the same side, follows), within
    // reason, and tall enough for a few rows beside the map.
    if (!m_sized) {
        m_sized = true;
        const int width = qMin(m_panel->preferredWidth(), m_window->width() / 2);
        m_window->resizeDocks({m_dock}, {qMax(m_dock->width(), width)}, Qt::Horizontal);
        m_window->resizeDocks({m_dock}, {qMax(240, m_window->height() / 2)}, Qt::Vertical);
    }
    return true;
}

void VirtualDevicesHost::stop()
{
    if (!m_devices->isRunning())
        return;
    m_devices->stop();
    setRunning(false);
}

void VirtualDevicesHost::setRunning(bool running)
{
    m_panel->setRunning(running);
    allowClosing(m_dock, !running);
}

bool VirtualDevicesHost::isRunning() const
{
    return m_devices->isRunning();
}

QString VirtualDevicesHost::prefix() const
{
    return m_devices->prefix();
}

QString VirtualDevicesHost::address() const
{
    return m_devices->prefix() + QLatin1Char('1');
}

QString VirtualDevicesHost::prepareUpload(const VerificationResult &verified, const std::vector<int> &devices)
{
    std::vector<int> missing;
    for (int id : devices) {
        if (DeviceId::isHost(id) && !m_devices->state(id))
            missing.push_back(id);
    }
    QString error;
    if (!missing.empty() && !listen(missing, &error))
        error = QString::fromUtf8("dispositivos virtuales: %1").arg(error);
    m_expected = verified;
    m_devices->setExpected(verified);
    m_marking = false;
    return error;
}

// The devices of a text that gained some since they started are listened to as well; the
// others go on holding what they received.
bool VirtualDevicesHost::listen(const std::vector<int> &devices, QString *error)
{
    const bool listening = m_devices->add(devices, error);
    m_panel->showDevices();
    return listening;
}

void VirtualDevicesHost::uploadEnded()
{
    m_marking = true;
    compare();
}

void VirtualDevicesHost::deviceChanged(int id)
{
    m_panel->deviceChanged(id);
    if (m_marking)
        compareSoon();
}

// A datagram after the upload (from qcfc, another window) changes what a device holds: the
// comparison is made again once the events in hand are handled.
void VirtualDevicesHost::compareSoon()
{
    if (m_comparing)
        return;
    m_comparing = true;
    QMetaObject::invokeMethod(this, &VirtualDevicesHost::compare, Qt::QueuedConnection);
}

void VirtualDevicesHost::compare()
{
    m_comparing = false;
    m_differences.clear();
    const auto differences = ProgramComparison::compare(m_expected, m_expected.keylist, m_devices->states());
    for (const ProgramDifference &difference : differences) {
        // Said beside the device: without its ID in front.
        QString text = difference.text();
        const QString own = QString::number(difference.device) + QStringLiteral(": ");
        if (text.startsWith(own))
            text.remove(0, own.size());
        m_differences[difference.device].append(text);
    }
    std::set<int> devices(m_expected.keylist.begin(), m_expected.keylist.end());
    for (const auto &[id, state] : m_devices->states())
        devices.insert(id);
    for (int id : devices)
        emit notesChanged(id);
}

void VirtualDevicesHost::describe(int id, DeviceUploadState *state) const
{
    // An ID that names no host has no virtual device: the upload sent it nothing either.
    if (!m_marking || !DeviceId::isHost(id) || state->kind == DeviceState::Waiting
        || state->kind == DeviceState::Programming)
        return;
    const VirtualDeviceState *received = m_devices->state(id);
    const auto differences = m_differences.find(id);
    if (!received && differences == m_differences.end())
        return;
    state->received = received ? received->stateText() : QStringLiteral("sin dispositivo virtual");
    if (differences != m_differences.end())
        state->differences = differences->second;
}

void VirtualDevicesHost::setStopEnabled(bool enabled)
{
    m_panel->setStopEnabled(enabled);
}
