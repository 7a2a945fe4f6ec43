// SPDX-License-Identifier: GPL-3.0-or-later
// The question of a close during an upload: stop it now and close, or go on uploading.
#include "app/window/stopuploadquestion.h"

#include "upload/uploadstates.h"

#include <QPushButton>
#include <QStringList>

// Asks whether to stop a running upload, with an informative text that says which devices a stop
// would leave partly programmed. The constructor computes that text once and refresh() does so
// again on each deviceChanged, so it keeps up while the box is open. The end of the dialog becomes
// one of two signals, stopChosen or keepChosen, and acting on the answer is left to whoever
// listens.
StopUploadQuestion::StopUploadQuestion(const UploadStates *states, QWidget *parent)
    : QMessageBox(QMessageBox::Warning, QStringLiteral("Quimbelo Configurador"),
                  QString::fromUtf8("La subida sigue en curso. ¿Detenerla ya y cerrar la ventana?"),
                  QMessageBox::NoButton, parent),
      m_states(states)
{
    setObjectName(QStringLiteral("detenerSubida"));
    m_stop = addButton(QStringLiteral("Detener y cerrar"), QMessageBox::DestructiveRole);
    m_keep = addButton(QStringLiteral("Seguir subiendo"), QMessageBox::RejectRole);
    setDefaultButton(m_keep);
    setEscapeButton(m_keep);
    refresh();
    connect(states, &UploadStates::deviceChanged, this, &StopUploadQuestion::refresh);
    connect(this, &QDialog::finished, this, [this] {
        if (clickedButton() == m_stop)
            emit stopChosen();
        else
            emit keepChosen();
    });
}

QString StopUploadQuestion::consequence(const UploadStates &states)
{
    QStringList halfway;
    for (const auto &device : states.all()) {
        const DeviceUploadState &state = device.second;
        // Both bounds are strict: of 8 messages, 1 to 7 sent counts as halfway, while 0 or 8 does
        // not.
        if (state.kind == DeviceState::Programming && state.sent > 0 && state.sent < state.total)
            halfway.append(QString::number(device.first));
    }
    if (halfway.isEmpty())
        return QString::fromUtf8("Ningún dispositivo quedará a medio programar.");
    if (halfway.size() == 1)
        return QString::fromUtf8("El dispositivo %1 quedará a medio programar.").arg(halfway.first());
    return QString::fromUtf8("Los dispositivos %1 quedarán a medio programar.").arg(halfway.join(QStringLiteral(", ")));
}

void StopUploadQuestion::refresh()
{
    // The QPointer turns null once the states are destroyed; the last text then stays.
    if (!m_states)
        return;
    const QString text = consequence(*m_states);
    if (text != informativeText())
        setInformativeText(text);
}
