// SPDX-License-Identifier: GPL-3.0-or-later
// "Dispositivos sin programar": the devices the uploads left unprogrammed, each with its
// address and why, beside the window.
#include "app/window/unprogrammeddialog.h"

#include "upload/uploadstates.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lists the devices that UploadStates holds as unprogrammed, each with its address and outcome.
// The whole list is rebuilt on unprogrammedChanged, while deviceChanged and cleared touch only the
// text for an empty list. Nothing is uploaded from here: a row or the retry button only emits a
// signal, and the owner decides through setRetryEnabled() when a retry is possible.
UnprogrammedDialog::UnprogrammedDialog(const UploadStates *states, QWidget *parent) : QDialog(parent), m_states(states)
{
    setWindowTitle(QStringLiteral("Dispositivos sin programar"));
    setModal(false);
    auto *hint = new QLabel(QString::fromUtf8("Doble clic en un dispositivo para ir a su primera regla."));
    m_list = new QTreeWidget;
    m_list->setAccessibleName(QStringLiteral("Dispositivos sin programar"));
    m_list->setHeaderLabels({QStringLiteral("Dispositivo"), QString::fromUtf8("Dirección"), QStringLiteral("Motivo")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);
    // The id comes from the row's user data, which refresh() stores there, so it does not depend
    // on the text shown.
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { emit deviceChosen(item->data(0, Qt::UserRole).toInt()); });
    m_empty = new QLabel;
    m_empty->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    m_retryButton = buttons->addButton(QStringLiteral("Reintentar fallidos"), QDialogButtonBox::ActionRole);
    m_retryButton->setEnabled(false);
    connect(m_retryButton, &QPushButton::clicked, this, &UnprogrammedDialog::retryRequested);
    // The Close button has the reject role, so it ends here; reject() hides the dialog without
    // deleting it, and the same one can be shown again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);
    layout->addWidget(buttons);
    resize(660, 280);
    connect(states, &UploadStates::unprogrammedChanged, this, &UnprogrammedDialog::refresh);
    // What the empty list says follows every state, also those that leave the list as it is.
    connect(states, &UploadStates::deviceChanged, this, &UnprogrammedDialog::showEmptyText);
    connect(states, &UploadStates::cleared, this, &UnprogrammedDialog::showEmptyText);
    refresh();
}

QString UnprogrammedDialog::countText(int count)
{
    return count == 1 ? QStringLiteral("1 dispositivo sin programar")
                      : QStringLiteral("%1 dispositivos sin programar").arg(count);
}

void UnprogrammedDialog::setRetryEnabled(bool enabled)
{
    m_retryButton->setEnabled(enabled);
}

void UnprogrammedDialog::refresh()
{
    // Cleared before the null check, so that no old rows remain once the states are destroyed.
    m_list->clear();
    if (!m_states)
        return;
    for (int id : m_states->unprogrammed()) {
        // Dereferenced unchecked: this relies on every id in unprogrammed() having a state.
        const DeviceUploadState &state = *m_states->state(id);
        auto *item = new QTreeWidgetItem(m_list,
                                         {QString::number(id), state.address, UploadStates::outcomeText(state)});
        item->setData(0, Qt::UserRole, id);
        // The outcome sits in the last column, which gets only the width left over; the tool tip
        // gives it whole.
        item->setToolTip(2, item->text(2));
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    // A rebuild drops the current row, so the first one becomes current, whichever was before.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    showEmptyText();
    // The label's visibility is decided only here; showEmptyText() alone changes its words, even
    // while it is hidden.
    m_empty->setVisible(m_list->topLevelItemCount() == 0);
}

void UnprogrammedDialog::showEmptyText()
{
    if (m_states)
        m_empty->setText(emptyText(*m_states));
}

// Nothing is left unprogrammed: only virtual devices can say they hold what was sent.
QString UnprogrammedDialog::emptyText(const UploadStates &states)
{
    // Tested first, so that without any states neither text about devices already handled can
    // appear.
    if (states.isEmpty())
        return QString::fromUtf8("Aún no se ha subido este texto.");
    if (states.allProgrammed())
        return QStringLiteral("Todos los dispositivos quedaron programados.");
    return QStringLiteral("Se enviaron los mensajes de todos los dispositivos.");
}
