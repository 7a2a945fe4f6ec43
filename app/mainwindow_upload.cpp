// SPDX-License-Identifier: GPL-3.0-or-later
// "Verificar" and "Subir": the verification pass, and the device upload that runs beside the
// window, with its progress bar and Cancelar.
#include "mainwindow.h"

#include "ruleeditor.h"
#include "steadyclock.h"
#include "udpdatagramsender.h"
#include "verifier.h"

#include <QAction>
#include <QActionGroup>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

const QString progressFormat = QStringLiteral("%v de %m mensajes");

} // namespace

VerificationResult MainWindow::verify()
{
    const bool started_here = !busy();
    if (started_here)
        set_busy(true);
    // A cancelled or failed save does not stop the pass: it reads the editor's text.
    file_save();
    clear_console();
    VerificationResult result = Verifier::verify(editor->toPlainText());
    append_console(result.console);
    if (result.error && result.errorLine > 0)
        editor->mark_error_line(result.errorLine);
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

std::unique_ptr<UploadClock> MainWindow::create_upload_clock()
{
    return std::make_unique<SteadyClock>();
}

void MainWindow::upload()
{
    // Busy before verifying: a second Subir waiting in the event queue finds the window busy.
    if (busy())
        return;
    set_busy(true);
    const VerificationResult verified = verify();
    if (verified.error) {
        set_busy(false);
        return;
    }
    start_upload(verified, UploadSequence::Options());
}

void MainWindow::start_upload(const VerificationResult &verified, const UploadSequence::Options &options)
{
    if (!upload_clock)
        upload_clock = create_upload_clock();
    auto *sequence = new UploadSequence([this] { return create_sender(); }, *upload_clock, this);
    current_upload = sequence;
    connect(sequence, &UploadSequence::transcript, this, &MainWindow::append_console);
    connect(sequence, &UploadSequence::progress, this, &MainWindow::show_progress);
    connect(sequence, &UploadSequence::finished, this, &MainWindow::upload_finished);
    create_progress();
    upload_progress->setFormat(progressFormat);
    upload_progress->show();
    upload_cancel->setEnabled(true);
    upload_cancel->show();
    // The network chosen now serves the whole upload: the choice is locked while busy.
    sequence->start(verified, network, options);
}

void MainWindow::upload_finished()
{
    if (current_upload)
        current_upload->deleteLater();
    current_upload = nullptr;
    upload_progress->hide();
    upload_cancel->hide();
    set_busy(false);
    if (close_after_upload) {
        close_after_upload = false;
        close();
    }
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

void MainWindow::enable_when_idle(QActionGroup *group)
{
    connect(this, &MainWindow::busy_changed, group, [group](bool busy) { group->setEnabled(!busy); });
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
