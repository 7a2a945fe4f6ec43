// SPDX-License-Identifier: GPL-3.0-or-later
// "Verificar" and "Subir": the verification pass, and the device upload that runs beside the
// window, with its progress bar and Cancelar.
#include "app/window/mainwindow.h"

#include "files/documenttext.h"
#include "upload/deviceaddress.h"
#include "upload/transcripttext.h"
#include "app/window/consolepane.h"
#include "app/window/devicechoicedialog.h"
#include "app/window/networkchoice.h"
#include "app/map/mapuploadbadges.h"
#include "app/map/mapview.h"
#include "app/editor/ruleeditor.h"
#include "base/steadyclock.h"
#include "upload/udpdatagramsender.h"
#include "app/window/unprogrammeddialog.h"
#include "upload/uploadstates.h"
#include "language/verifier.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace {

const QString progressFormat = QStringLiteral("%v de %m mensajes");

} // namespace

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
        m_console->noteErrorOnLastLine(result.errorLine);
    }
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

std::unique_ptr<Clock> MainWindow::create_upload_clock()
{
    return std::make_unique<SteadyClock>();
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
        const QString address = DeviceAddress::marked(
            network().isEmpty() ? QStringLiteral("sin red local") : DeviceAddress::of(network(), id), id);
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
    options.devices = programmed.changed(verified, network());
    for (int id : programmed.removed(verified, network()))
        options.notices.append(TranscriptText::noRulesAnyMore(id));
    if (options.devices->empty())
        options.notices.append(TranscriptText::nothingChanged());
    start_upload(verified, options);
}

void MainWindow::retry_failed()
{
    retry(upload_states->retryable());
}

void MainWindow::retry_device(int id)
{
    const DeviceUploadState *state = upload_states->state(id);
    if (state && state->retryable())
        retry({id});
}

void MainWindow::retry(const std::vector<int> &devices)
{
    if (busy() || !retry_action->isEnabled() || devices.empty())
        return;
    set_busy(true);
    const VerificationResult verified = uploaded_result;
    UploadSequence::Options options;
    options.devices = devices;
    m_console->reset();
    m_console->append(TranscriptText::retrying(devices));
    start_upload(verified, options);
}

void MainWindow::start_upload(const VerificationResult &verified, UploadSequence::Options options)
{
    options.mode = parallel_action->isChecked() ? UploadSequence::Mode::SideBySide
                                                : UploadSequence::Mode::OneAfterAnother;
    const QString warning = m_networkChoice->maskWarning();
    if (!warning.isEmpty())
        options.notices.prepend(warning);
    uploaded_result = verified;
    retry_revision = m_editor->document()->revision();
    retry_network = network();

    if (!upload_clock)
        upload_clock = create_upload_clock();
    auto *sequence = new UploadSequence([this] { return create_sender(); }, *upload_clock, this);
    current_upload = sequence;
    connect(sequence, &UploadSequence::transcript, m_console, &ConsolePane::append);
    connect(sequence, &UploadSequence::progress, this, &MainWindow::show_progress);
    connect(sequence, &UploadSequence::finished, this, &MainWindow::upload_finished);
    upload_states->follow(sequence);
    create_progress();
    upload_progress->setFormat(progressFormat);
    upload_progress->show();
    upload_cancel->setEnabled(true);
    upload_cancel->show();
    // The network chosen now serves the whole upload: the choice is locked while busy.
    sequence->start(verified, network(), options);
}

void MainWindow::upload_finished()
{
    if (current_upload) {
        programmed.remember(uploaded_result, current_upload->reports());
        current_upload->deleteLater();
    }
    current_upload = nullptr;
    upload_progress->hide();
    upload_cancel->hide();
    set_busy(false);
    if (close_after_upload) {
        close_after_upload = false;
        close();
    }
}

// The states of the last uploads, and retrying, make sense for the same text on the same
// network only; an edit made during an upload clears them when it ends.
void MainWindow::update_retry()
{
    const bool same = m_editor->document()->revision() == retry_revision && network() == retry_network;
    if (!same && !current_upload)
        upload_states->clear();
    const bool enabled = !busy() && same && !upload_states->retryable().empty();
    retry_action->setEnabled(enabled);
    map_view->uploadBadges()->setRetryEnabled(enabled);
    if (unprogrammed_dialog)
        unprogrammed_dialog->setRetryEnabled(enabled);
}

void MainWindow::create_upload_states()
{
    upload_states = new UploadStates(this);
    map_view->setUploadStates(upload_states);
    connect(map_view->uploadBadges(), &MapUploadBadges::retryRequested, this, &MainWindow::retry_device);
    unprogrammed_button = new QToolButton;
    unprogrammed_button->setObjectName(QStringLiteral("sinProgramar"));
    unprogrammed_button->setAutoRaise(true);
    unprogrammed_button->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    unprogrammed_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    unprogrammed_button->setToolTip(QStringLiteral("Ver los dispositivos que la subida no programó"));
    unprogrammed_button->hide();
    connect(unprogrammed_button, &QToolButton::clicked, this, &MainWindow::show_unprogrammed);
    statusBar()->addPermanentWidget(unprogrammed_button);
    connect(upload_states, &UploadStates::unprogrammedChanged, this, &MainWindow::show_unprogrammed_count);
}

void MainWindow::show_unprogrammed_count()
{
    const int count = upload_states->unprogrammedCount();
    unprogrammed_button->setText(UnprogrammedDialog::countText(count));
    unprogrammed_button->setVisible(count > 0);
}

// Shown, not executed: the list stays open beside the window and follows the states.
void MainWindow::show_unprogrammed()
{
    if (!unprogrammed_dialog) {
        unprogrammed_dialog = new UnprogrammedDialog(upload_states, this);
        connect(unprogrammed_dialog, &UnprogrammedDialog::deviceChosen, this, &MainWindow::go_to_device);
        connect(unprogrammed_dialog, &UnprogrammedDialog::retryRequested, this, &MainWindow::retry_failed);
        unprogrammed_dialog->setRetryEnabled(retry_action->isEnabled());
    }
    unprogrammed_dialog->show();
    unprogrammed_dialog->raise();
    unprogrammed_dialog->activateWindow();
}

// A device of the list: its first rule line in the editor, the window brought forward.
void MainWindow::go_to_device(int id)
{
    const int line = m_editor->firstRuleLineOf(id);
    if (line <= 0)
        return;
    activateWindow();
    select_rule_line(line);
}

void MainWindow::cancel_upload()
{
    if (!current_upload || current_upload->isCancelling())
        return;
    upload_progress->setFormat(QStringLiteral("Cancelando..."));
    upload_cancel->setEnabled(false);
    current_upload->cancel();
}

void MainWindow::set_busy(bool busy)
{
    if (busy == is_busy)
        return;
    is_busy = busy;
    emit busy_changed(busy);
}

void MainWindow::enable_when_idle(QAction *action)
{
    connect(this, &MainWindow::busy_changed, action, [action](bool busy) { action->setEnabled(!busy); });
}

void MainWindow::create_progress()
{
    if (upload_progress)
        return;
    upload_progress = new QProgressBar;
    upload_progress->setFixedWidth(200);
    upload_progress->setAccessibleName(QStringLiteral("Progreso de la subida"));
    upload_cancel = new QPushButton(QStringLiteral("Cancelar"));
    upload_cancel->setToolTip(QStringLiteral("Detener la subida al terminar el dispositivo en curso"));
    connect(upload_cancel, &QPushButton::clicked, this, &MainWindow::cancel_upload);
    statusBar()->addPermanentWidget(upload_progress);
    statusBar()->addPermanentWidget(upload_cancel);
}

void MainWindow::show_progress(int sent, int total)
{
    upload_progress->setMaximum(qMax(total, 1));
    upload_progress->setValue(sent);
}
