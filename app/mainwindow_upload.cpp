// SPDX-License-Identifier: GPL-3.0-or-later
// "Verificar" and "Subir": the verification pass and the paced device upload, in the window.
#include "mainwindow.h"

#include "ruleeditor.h"
#include "udpdatagramsender.h"
#include "uploadsequence.h"
#include "verifier.h"

#include <QAction>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>

VerificationResult MainWindow::verify()
{
    // A cancelled or failed save does not stop the pass: it reads the editor's text.
    file_save();
    clear_console();
    VerificationResult result = Verifier::verify(editor->toPlainText());
    append_console(result.console);
    if (result.error) {
        if (result.errorLine > 0)
            editor->mark_error_line(result.errorLine);
        return result;
    }
    QCoreApplication::processEvents();
    return result;
}

std::unique_ptr<DatagramSender> MainWindow::create_sender()
{
    return std::make_unique<UdpDatagramSender>();
}

void MainWindow::pause_upload(int milliseconds)
{
    // The pause holds the window's thread; pending events run at the sequence's fixed points.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void MainWindow::upload()
{
    if (upload_running())
        return;
    const VerificationResult verified = verify();
    if (verified.error)
        return;

    const std::unique_ptr<DatagramSender> sender = create_sender();
    UploadSequence::Hooks hooks;
    hooks.append = [this](const QString &text) { append_console(text); };
    hooks.processEvents = [] { QCoreApplication::processEvents(); };
    hooks.pause = [this](int milliseconds) { pause_upload(milliseconds); };
    hooks.progress = [this](int sent, int total) { show_progress(sent, total); };
    UploadSequence sequence(*sender, hooks);

    current_upload = &sequence;
    set_upload_running(true);
    // The network chosen when the upload started serves all of it, even if the user picks
    // another one while it runs.
    const QString prefix = network;
    sequence.run(verified, prefix);
    current_upload = nullptr;
    set_upload_running(false);

    if (close_after_upload) {
        close_after_upload = false;
        close();
    }
}

void MainWindow::cancel_upload()
{
    if (!current_upload)
        return;
    current_upload->cancel();
    upload_cancel->setEnabled(false);
}

void MainWindow::set_upload_running(bool running)
{
    for (QAction *action : qAsConst(blocked_while_uploading))
        action->setEnabled(!running);
    if (!upload_progress) {
        upload_progress = new QProgressBar;
        upload_progress->setFormat(QStringLiteral("%v de %m mensajes"));
        upload_progress->setFixedWidth(200);
        upload_progress->setAccessibleName(QStringLiteral("Progreso de la subida"));
        upload_cancel = new QPushButton(QStringLiteral("Cancelar"));
        upload_cancel->setToolTip(QStringLiteral("Detener la subida al terminar el dispositivo en curso"));
        connect(upload_cancel, &QPushButton::clicked, this, &MainWindow::cancel_upload);
        statusBar()->addPermanentWidget(upload_progress);
        statusBar()->addPermanentWidget(upload_cancel);
    }
    upload_progress->setVisible(running);
    upload_cancel->setVisible(running);
    upload_cancel->setEnabled(true);
}

void MainWindow::show_progress(int sent, int total)
{
    upload_progress->setMaximum(qMax(total, 1));
    upload_progress->setValue(sent);
}
