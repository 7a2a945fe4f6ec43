// SPDX-License-Identifier: GPL-3.0-or-later
// "Verificar" and "Subir": the verification pass, and the commands that start, retry and
// cancel the upload UploadController runs beside the window.
#include "app/window/mainwindow.h"

#include "files/documenttext.h"
#include "upload/deviceaddress.h"
#include "upload/transcripttext.h"
#include "app/window/consolepane.h"
#include "app/window/devicechoicedialog.h"
#include "app/window/networkchoice.h"
#include "app/window/mapdockhost.h"
#include "app/window/stopuploadquestion.h"
#include "app/editor/ruleeditor.h"
#include "base/clock.h"
#include "upload/udpdatagramsender.h"
#include "app/window/uploadcontroller.h"
#include "app/window/virtualdeviceshost.h"
#include "language/verifier.h"

#include <QAction>
#include <QStatusBar>

VerificationResult MainWindow::verify()
{
    const bool started_here = !busy();
    if (started_here)
        set_busy(true);
    // The question for a name comes from Verificar or Subir: the console says why meanwhile.
    if (!m_path) {
        m_console->reset();
        printerror(DocumentText::savedBeforeVerifying());
    }
    // A cancelled or failed save does not stop the pass: it reads the editor's text.
    file_save();
    m_console->reset();
    VerificationResult result = Verifier::verify(m_editor->text());
    m_console->append(result.console);
    if (result.error && result.errorLine > 0) {
        m_editor->markErrorLine(result.errorLine);
        m_console->noteErrorOnLastLine(result.errorLine, result.fault.start);
    }
    show_hint(result);
    if (started_here)
        set_busy(false);
    return result;
}

void MainWindow::verify_command()
{
    if (!busy())
        verify();
}

std::unique_ptr<DatagramSender> MainWindow::create_sender()
{
    return std::make_unique<UdpDatagramSender>();
}

// The upload is paced on the window's time, as its pauses are.
std::unique_ptr<Clock> MainWindow::create_upload_clock()
{
    return std::unique_ptr<Clock>(m_time.makeClock(nullptr));
}

std::optional<VerificationResult> MainWindow::verify_for_upload()
{
    // Busy before verifying: a second Subir waiting in the event queue finds the window busy.
    if (busy())
        return std::nullopt;
    set_busy(true);
    VerificationResult verified = verify();
    if (verified.error) {
        set_busy(false);
        return std::nullopt;
    }
    return verified;
}

void MainWindow::upload()
{
    if (const auto verified = verify_for_upload())
        start_upload(*verified, UploadSequence::Options());
}

void MainWindow::upload_to()
{
    const auto verified_now = verify_for_upload();
    if (!verified_now)
        return;
    const VerificationResult &verified = *verified_now;
    std::vector<DeviceChoiceDialog::Device> devices;
    for (int id : verified.keylist) {
        const auto send = verified.send.find(id);
        const auto receive = verified.receive.find(id);
        const int records = (send == verified.send.end() ? 0 : int(send->second.size()))
                          + (receive == verified.receive.end() ? 0 : int(receive->second.size()));
        const QString address = DeviceAddress::marked(network().isEmpty() ? QStringLiteral("sin red local")
                                                                          : DeviceAddress::of(network(), id),
                                                      id);
        devices.push_back({id, address, records});
    }
    // Opened, not executed: the window's own event loop goes on while the user chooses.
    auto *dialog = new DeviceChoiceDialog(devices, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog, verified](int result) {
        const std::vector<int> chosen = dialog->chosen();
        if (result != QDialog::Accepted || chosen.empty()) {
            set_busy(false);
            return;
        }
        UploadSequence::Options options;
        options.devices = chosen;
        start_upload(verified, options);
    });
    dialog->open();
}

void MainWindow::upload_changes()
{
    const auto verified_now = verify_for_upload();
    if (!verified_now)
        return;
    const VerificationResult &verified = *verified_now;
    UploadSequence::Options options;
    options.devices = m_upload->programmed().changed(verified, network());
    for (int id : m_upload->programmed().removed(verified, network()))
        options.notices.append(TranscriptText::noRulesAnyMore(id));
    if (options.devices->empty())
        options.notices.append(TranscriptText::nothingChanged());
    start_upload(verified, options);
}

void MainWindow::retry_failed()
{
    retry(m_upload->retryable());
}

void MainWindow::retry_device(int id)
{
    if (m_upload->isRetryable(id))
        retry({id});
}

void MainWindow::retry(const std::vector<int> &devices)
{
    if (busy() || !m_retryAction->isEnabled() || devices.empty())
        return;
    set_busy(true);
    const VerificationResult verified = m_upload->uploaded();
    UploadSequence::Options options;
    options.devices = devices;
    m_console->reset();
    m_console->append(TranscriptText::retrying(devices));
    start_upload(verified, options);
}

void MainWindow::start_upload(const VerificationResult &verified, UploadSequence::Options options)
{
    options.mode = m_parallelAction->isChecked() ? UploadSequence::Mode::SideBySide
                                                 : UploadSequence::Mode::OneAfterAnother;
    const QString warning = m_networkChoice->maskWarning();
    if (!warning.isEmpty())
        options.notices.prepend(warning);
    if (m_networkChoice->virtualChosen()) {
        const QString unheard = m_virtual->prepareUpload(verified, options.devices.value_or(verified.keylist));
        if (!unheard.isEmpty())
            options.notices.append(unheard);
    }
    m_upload->start(verified, network(), options, m_editor->document()->revision());
}

// An upload that ends by itself while a close asks about it leaves nothing to stop: the
// question goes and the window closes, as was asked.
void MainWindow::upload_finished()
{
    if (m_virtual && m_networkChoice->virtualChosen())
        m_virtual->uploadEnded();
    if (!m_stopQuestion)
        return;
    delete m_stopQuestion;
    close();
}

// Opened, not executed (a nested event loop inside the close would run the wake-ups of the
// upload and every other command under it); asked once however many closes come meanwhile.
void MainWindow::ask_stop_to_close()
{
    if (m_stopQuestion) {
        m_stopQuestion->raise();
        m_stopQuestion->activateWindow();
        return;
    }
    m_stopQuestion = new StopUploadQuestion(m_upload->states(), this);
    m_stopQuestion->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_stopQuestion, &StopUploadQuestion::stopChosen, this, &MainWindow::stop_and_close);
    connect(m_stopQuestion, &StopUploadQuestion::keepChosen, this, &MainWindow::keep_uploading);
    m_stopQuestion->open();
}

// The upload has ended when stopNow() returns, so the window closes at once: nothing waits on
// the paced messages a device had left.
void MainWindow::stop_and_close()
{
    m_stopQuestion = nullptr;
    m_upload->stopNow();
    close();
}

void MainWindow::keep_uploading()
{
    m_stopQuestion = nullptr;
    // A later close asks about unsaved changes again: there may be new ones by then.
    m_closeConfirmed = false;
}

// The states of the last uploads, and retrying, make sense for the same text on the same
// network only.
void MainWindow::update_retry()
{
    const bool enabled = m_upload->updateRetry(m_editor->document()->revision(), network());
    m_retryAction->setEnabled(enabled);
    m_map->setRetryEnabled(enabled);
}

void MainWindow::create_upload_states()
{
    m_upload = new UploadController(
        statusBar(), [this] { return upload_sender(); }, [this] { return create_upload_clock(); }, m_time, this);
    connect(m_upload, &UploadController::busyChanged, this, &MainWindow::busy_changed);
    connect(m_upload, &UploadController::transcript, m_console, &ConsolePane::append);
    connect(m_upload, &UploadController::finished, this, &MainWindow::upload_finished);
    connect(m_upload, &UploadController::deviceChosen, this, &MainWindow::go_to_device);
    connect(m_upload, &UploadController::retryRequested, this, &MainWindow::retry_failed);
    m_map->followUploadStates(m_upload->states());
    connect(m_map, &MapDockHost::retryRequested, this, &MainWindow::retry_device);
}

void MainWindow::show_unprogrammed()
{
    m_upload->showUnprogrammed();
}

// A device of the list: its first rule line in the editor, the window brought forward.
void MainWindow::go_to_device(int id)
{
    const int line = m_editor->model().firstRuleLine(id);
    if (line <= 0)
        return;
    activateWindow();
    select_rule_line(line);
}

void MainWindow::cancel_upload()
{
    m_upload->cancel();
}

bool MainWindow::busy() const
{
    return m_upload->isBusy();
}

void MainWindow::set_busy(bool busy)
{
    m_upload->setBusy(busy);
}

void MainWindow::enable_when_idle(QAction *action)
{
    connect(this, &MainWindow::busy_changed, action, [action](bool busy) { action->setEnabled(!busy); });
}
