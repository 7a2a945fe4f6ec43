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

UnprogrammedDialog::UnprogrammedDialog(const UploadStates *states, QWidget *parent)
    : QDialog(parent), m_states(states)
{
    setWindowTitle(QStringLiteral("Dispositivos sin programar"));
    setModal(false);
    auto *hint = new QLabel(QString::fromUtf8("Doble clic en un dispositivo para ir a su primera regla."));
    list = new QTreeWidget;
    list->setAccessibleName(QStringLiteral("Dispositivos sin programar"));
    list->setHeaderLabels({QStringLiteral("Dispositivo"), QString::fromUtf8("Dirección"), QStringLiteral("Motivo")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(true);
    connect(list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { emit deviceChosen(item->data(0, Qt::UserRole).toInt()); });
    m_empty = new QLabel(QStringLiteral("Todos los dispositivos quedaron programados."));
    m_empty->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    retry_button = buttons->addButton(QStringLiteral("Reintentar fallidos"), QDialogButtonBox::ActionRole);
    retry_button->setEnabled(false);
    connect(retry_button, &QPushButton::clicked, this, &UnprogrammedDialog::retryRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list);
    layout->addWidget(m_empty);
    layout->addWidget(buttons);
    resize(660, 280);
    connect(states, &UploadStates::unprogrammedChanged, this, &UnprogrammedDialog::refresh);
    refresh();
}

QString UnprogrammedDialog::countText(int count)
{
    return count == 1 ? QStringLiteral("1 dispositivo sin programar")
                      : QStringLiteral("%1 dispositivos sin programar").arg(count);
}

void UnprogrammedDialog::setRetryEnabled(bool enabled)
{
    retry_button->setEnabled(enabled);
}

void UnprogrammedDialog::refresh()
{
    list->clear();
    if (!m_states)
        return;
    for (int id : m_states->unprogrammed()) {
        const DeviceUploadState &state = *m_states->state(id);
        auto *item = new QTreeWidgetItem(list, {QString::number(id), state.address, UploadStates::outcomeText(state)});
        item->setData(0, Qt::UserRole, id);
        item->setToolTip(2, item->text(2));
    }
    list->resizeColumnToContents(0);
    list->resizeColumnToContents(1);
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    m_empty->setVisible(list->topLevelItemCount() == 0);
}
