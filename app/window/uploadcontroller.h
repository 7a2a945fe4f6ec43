// SPDX-License-Identifier: GPL-3.0-or-later
// The course of the window's uploads: busy, the running sequence, its progress, Cancelar and
// Detener ya, what each device became, and what may be retried.
#pragma once

#include "language/verificationresult.h"
#include "upload/datagramsender.h"
#include "upload/programmeddevices.h"
#include "upload/uploadsequence.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class Clock;
class PauseTimer;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class TimeSource;
class UnprogrammedDialog;
class UploadStates;

// One upload at a time goes on beside the window, driven by its clock. The window is busy
// from the moment a command starts verifying until the upload has ended; the controller
// holds that state, and the window's commands ask it.
class UploadController : public QObject
{
    Q_OBJECT

public:
    using SenderFactory = std::function<std::unique_ptr<DatagramSender>()>;
    using ClockFactory = std::function<std::unique_ptr<Clock>()>;

    // The progress, Cancelar and the count of unprogrammed devices go in statusBar. The
    // clock is made at the first upload; the pause before "Detener ya" answers is on time.
    UploadController(QStatusBar *statusBar, SenderFactory senders, ClockFactory clocks, const TimeSource &time,
                     QWidget *parent);
    ~UploadController() override;

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    bool isRunning() const { return !m_current.isNull(); }

    // Sends verified to the devices of network, for the text at document revision `revision`.
    void start(const VerificationResult &verified, const QString &network, UploadSequence::Options options,
               int revision);
    // The device in progress is programmed to its end; no further one starts. Cancelar then
    // reads "Detener ya".
    void cancel();
    // Stops after the message already sent, as qcfc's second interrupt does: the devices in
    // progress are left half-programmed, and the transcript names them. The upload has ended
    // when this returns.
    void stopNow();

    // What the running or last upload sends.
    const VerificationResult &uploaded() const { return m_uploaded; }
    // What this window last programmed at each address, for "Subir cambios".
    const ProgrammedDevices &programmed() const { return m_programmed; }
    // Devices on network hold nothing this window sent before: they start afresh.
    void forgetProgrammed(const QString &network) { m_programmed.forget(network); }
    UploadStates *states() const { return m_states; }

    // Whether the failed devices may be retried with the text at `revision` on network. The
    // states speak of the text and network uploaded only: for another, once no upload runs,
    // they are forgotten.
    bool updateRetry(int revision, const QString &network);
    // The devices the uploads of this text left failed or not reached.
    std::vector<int> retryable() const;
    bool isRetryable(int id) const;

    // "Dispositivos sin programar": shown, not executed, beside the window.
    void showUnprogrammed();

signals:
    void busyChanged(bool busy);
    // The upload's transcript, as it goes.
    void transcript(const QString &text);
    void finished();
    // In the list of unprogrammed devices: a device to show, or "Reintentar fallidos".
    void deviceChosen(int id);
    void retryRequested();

private:
    void createProgress();
    void cancelOrStop();
    void showCancel();
    void showProgress(int sent, int total);
    void sequenceFinished();
    void showUnprogrammedCount();

    QStatusBar *m_statusBar;
    QWidget *m_window;
    SenderFactory m_senders;
    ClockFactory m_clocks;
    const TimeSource &m_time;
    std::unique_ptr<Clock> m_clock;
    QPointer<UploadSequence> m_current;
    VerificationResult m_uploaded;
    ProgrammedDevices m_programmed;
    UploadStates *m_states;
    int m_revision = -1; // the document revision and network of the last upload
    QString m_network;
    bool m_busy = false;
    bool m_retryEnabled = false;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    // Holds "Detener ya" off for a double click's span after Cancelar: the second click of a
    // double click must not leave a device half-programmed.
    PauseTimer *m_stopGuard = nullptr;
    QToolButton *m_unprogrammedCount = nullptr;
    bool m_warningIconShown = false; // the style's, in place of the blank it starts with
    QPointer<UnprogrammedDialog> m_unprogrammed;
};
