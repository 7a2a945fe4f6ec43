// SPDX-License-Identifier: GPL-3.0-or-later
// The course of the window's uploads: busy, the running sequence, its progress, Cancelar and
// Detener ya, what each device became, and what may be retried.
#include "app/window/uploadcontroller.h"

#include "app/window/unprogrammeddialog.h"
#include "base/clock.h"
#include "base/pausetimer.h"
#include "upload/uploadstates.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleHints>
#include <QToolButton>

namespace {

const QString progressFormat = QStringLiteral("%v de %m mensajes");
const QString cancelText = QStringLiteral("Cancelar");
const QString cancelTip = QStringLiteral("Detener la subida al terminar el dispositivo en curso");
const QString stopText = QStringLiteral("Detener ya");
const QString stopTip = QStringLiteral("Detener la subida tras el mensaje enviado: el dispositivo en curso queda a "
                                       "medio programar");

} // namespace

UploadController::UploadController(QStatusBar *statusBar, SenderFactory senders, ClockFactory clocks,
                                   const TimeSource &time, QWidget *parent)
    : QObject(parent), m_statusBar(statusBar), m_window(parent), m_senders(std::move(senders)),
      m_clocks(std::move(clocks)), m_time(time), m_states(new UploadStates(this))
{
    m_unprogrammedCount = new QToolButton;
    m_unprogrammedCount->setObjectName(QStringLiteral("sinProgramar"));
    m_unprogrammedCount->setAutoRaise(true);
    m_unprogrammedCount->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A blank of the icon's size until the count first shows: the status bar is as high as its
    // highest widget, hidden ones included, and must not grow when the count comes.
    QPixmap blank(m_unprogrammedCount->iconSize());
    blank.fill(Qt::transparent);
    m_unprogrammedCount->setIcon(QIcon(blank));
    m_unprogrammedCount->setToolTip(QStringLiteral("Ver los dispositivos que la subida no programó"));
    m_unprogrammedCount->hide();
    connect(m_unprogrammedCount, &QToolButton::clicked, this, &UploadController::showUnprogrammed);
    m_statusBar->addPermanentWidget(m_unprogrammedCount);
    connect(m_states, &UploadStates::unprogrammedChanged, this, &UploadController::showUnprogrammedCount);
}

UploadController::~UploadController()
{
    // The upload uses the clock; it goes first.
    delete m_current;
}

void UploadController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

void UploadController::start(const VerificationResult &verified, const QString &network,
                             UploadSequence::Options options, int revision)
{
    m_uploaded = verified;
    m_revision = revision;
    m_network = network;
    if (!m_clock)
        m_clock = m_clocks();
    auto *sequence = new UploadSequence(m_senders, *m_clock, this);
    m_current = sequence;
    connect(sequence, &UploadSequence::transcript, this, &UploadController::transcript);
    connect(sequence, &UploadSequence::progress, this, &UploadController::showProgress);
    connect(sequence, &UploadSequence::finished, this, &UploadController::sequenceFinished);
    m_states->follow(sequence);
    createProgress();
    m_progress->setFormat(progressFormat);
    m_progress->show();
    showCancel();
    // The network given now serves the whole upload: the choice is locked while busy.
    sequence->start(verified, network, options);
}

void UploadController::sequenceFinished()
{
    if (m_current) {
        m_programmed.remember(m_uploaded, m_current->reports());
        m_current->deleteLater();
    }
    m_current = nullptr;
    m_progress->hide();
    m_cancel->hide();
    setBusy(false);
    emit finished();
}

void UploadController::cancel()
{
    if (!m_current || m_current->isCancelling())
        return;
    m_progress->setFormat(QStringLiteral("Cancelando..."));
    // The same button, in the same place, now says what a second press does; it answers once
    // a double click's span has passed.
    m_cancel->setText(stopText);
    m_cancel->setToolTip(stopTip);
    m_cancel->setEnabled(false);
    m_stopGuard->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_current->cancel();
}

void UploadController::stopNow()
{
    if (m_current)
        m_current->abort();
}

void UploadController::cancelOrStop()
{
    if (m_current && m_current->isCancelling())
        stopNow();
    else
        cancel();
}

bool UploadController::updateRetry(int revision, const QString &network)
{
    const bool same = revision == m_revision && network == m_network;
    // An edit made during an upload clears the states when it ends.
    if (!same && !m_current)
        m_states->clear();
    m_retryEnabled = !m_busy && same && !m_states->retryable().empty();
    if (m_unprogrammed)
        m_unprogrammed->setRetryEnabled(m_retryEnabled);
    return m_retryEnabled;
}

std::vector<int> UploadController::retryable() const
{
    return m_states->retryable();
}

bool UploadController::isRetryable(int id) const
{
    const DeviceUploadState *state = m_states->state(id);
    return state && state->retryable();
}

void UploadController::showUnprogrammedCount()
{
    const int count = m_states->unprogrammedCount();
    // The style's warning icon is looked up in the desktop's icon theme, a tenth of the
    // window's start: it is fetched the first time the count shows.
    if (count > 0 && !m_warningIconShown) {
        m_unprogrammedCount->setIcon(m_window->style()->standardIcon(QStyle::SP_MessageBoxWarning));
        m_warningIconShown = true;
    }
    m_unprogrammedCount->setText(UnprogrammedDialog::countText(count));
    m_unprogrammedCount->setVisible(count > 0);
}

// Shown, not executed: the list stays open beside the window and follows the states.
void UploadController::showUnprogrammed()
{
    if (!m_unprogrammed) {
        m_unprogrammed = new UnprogrammedDialog(m_states, m_window);
        connect(m_unprogrammed, &UnprogrammedDialog::deviceChosen, this, &UploadController::deviceChosen);
        connect(m_unprogrammed, &UnprogrammedDialog::retryRequested, this, &UploadController::retryRequested);
        m_unprogrammed->setRetryEnabled(m_retryEnabled);
    }
    m_unprogrammed->show();
    m_unprogrammed->raise();
    m_unprogrammed->activateWindow();
}

void UploadController::createProgress()
{
    if (m_progress)
        return;
    m_progress = new QProgressBar;
    m_progress->setFixedWidth(200);
    m_progress->setAccessibleName(QStringLiteral("Progreso de la subida"));
    m_cancel = new QPushButton;
    m_cancel->setObjectName(QStringLiteral("cancelarSubida"));
    // As wide as its wider label, so that it does not move under the pointer between presses.
    int width = 0;
    for (const QString &text : {stopText, cancelText}) {
        m_cancel->setText(text);
        width = qMax(width, m_cancel->sizeHint().width());
    }
    m_cancel->setMinimumWidth(width);
    connect(m_cancel, &QPushButton::clicked, this, &UploadController::cancelOrStop);
    m_stopGuard = new PauseTimer(m_time, this);
    connect(m_stopGuard, &PauseTimer::timeout, this, [this] { m_cancel->setEnabled(!m_current.isNull()); });
    m_statusBar->addPermanentWidget(m_progress);
    m_statusBar->addPermanentWidget(m_cancel);
}

void UploadController::showCancel()
{
    m_stopGuard->stop();
    m_cancel->setText(cancelText);
    m_cancel->setToolTip(cancelTip);
    m_cancel->setEnabled(true);
    m_cancel->show();
}

void UploadController::showProgress(int sent, int total)
{
    m_progress->setMaximum(qMax(total, 1));
    m_progress->setValue(sent);
}
