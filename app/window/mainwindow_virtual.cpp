// SPDX-License-Identifier: GPL-3.0-or-later
// "Dispositivos virtuales": devices listening inside the program on a loopback network, which
// Subir then programs through real sockets, and what each one holds, on the map.
#include "app/window/mainwindow.h"

#include "app/editor/ruleeditor.h"
#include "app/window/mapdockhost.h"
#include "app/window/networkchoice.h"
#include "app/window/uploadcontroller.h"
#include "app/window/virtualdeviceshost.h"
#include "upload/udpdatagramsender.h"
#include "upload/uploadstates.h"

#include <QAction>

#include <set>

QString MainWindow::virtual_network()
{
    return QStringLiteral("127.0.0.");
}

void MainWindow::virtual_devices()
{
    if (m_virtual && m_virtual->isRunning())
        stop_virtual_devices();
    else
        start_virtual_devices();
}

void MainWindow::start_virtual_devices()
{
    if (busy() || (m_virtual && m_virtual->isRunning())) {
        follow_virtual_devices();
        return;
    }
    if (!m_virtual)
        create_virtual_devices();
    QString error;
    if (!m_virtual->start(document_devices(), virtual_network(), &error)) {
        follow_virtual_devices();
        dialog_critical(QString::fromUtf8("No se pueden iniciar los dispositivos virtuales: %1").arg(error));
        return;
    }
    // They hold nothing yet, whatever this window sent to their addresses before.
    m_upload->forgetProgrammed(m_virtual->prefix());
    m_networkChoice->addVirtual(m_virtual->address());
    follow_virtual_devices();
}

// Stopping leaves the network to the address chosen before. Not during an upload: its entry
// and the dock's button are unavailable until it ends.
void MainWindow::stop_virtual_devices()
{
    if (busy() || !m_virtual || !m_virtual->isRunning()) {
        follow_virtual_devices();
        return;
    }
    m_virtual->stop();
    m_networkChoice->removeVirtual();
    follow_virtual_devices();
}

void MainWindow::follow_virtual_devices()
{
    m_virtualAction->setChecked(m_virtual && m_virtual->isRunning());
}

void MainWindow::create_virtual_devices()
{
    m_virtual = new VirtualDevicesHost(this, m_time);
    connect(m_virtual, &VirtualDevicesHost::stopRequested, this, &MainWindow::stop_virtual_devices);
    connect(m_virtual, &VirtualDevicesHost::deviceChosen, this, &MainWindow::go_to_device);
    connect(m_virtual, &VirtualDevicesHost::notesChanged, this, &MainWindow::show_received);
    connect(this, &MainWindow::busy_changed, m_virtual, [this](bool busy) { m_virtual->setStopEnabled(!busy); });
    m_virtual->setStopEnabled(!busy());
}

// What a virtual device received goes into its upload state, which the map, its tooltips
// and the list of devices left unprogrammed show.
void MainWindow::show_received(int id)
{
    UploadStates *states = m_upload->states();
    const DeviceUploadState *kept = states->state(id);
    if (!kept || !m_networkChoice->virtualChosen())
        return;
    DeviceUploadState state = *kept;
    state.received.clear();
    state.differences.clear();
    m_virtual->describe(id, &state);
    if (state != *kept)
        states->set(id, state);
}

std::vector<int> MainWindow::document_devices() const
{
    std::set<int> devices;
    m_editor->model().forEachRule([&devices](const RuleDocument::RulePlace &, const LineFacts &facts) {
        devices.insert(facts.device);
        return true;
    });
    return std::vector<int>(devices.begin(), devices.end());
}

std::unique_ptr<DatagramSender> MainWindow::upload_sender()
{
    if (m_networkChoice->virtualChosen())
        return std::make_unique<UdpDatagramSender>();
    return create_sender();
}
