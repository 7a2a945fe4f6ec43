// SPDX-License-Identifier: GPL-3.0-or-later
// "Subir a...": the devices of the verified text, each with its address and records, to tick.
#include "app/window/devicechoicedialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

DeviceChoiceDialog::DeviceChoiceDialog(const std::vector<Device> &devices, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Subir a..."));
    auto *heading = new QLabel(QStringLiteral("Dispositivos que se programan:"));
    m_list = new QListWidget;
    m_list->setAccessibleName(QStringLiteral("Dispositivos"));
    for (const Device &device : devices) {
        const QString records = device.records == 1 ? QStringLiteral("1 registro")
                                                    : QStringLiteral("%1 registros").arg(device.records);
        auto *item = new QListWidgetItem(QStringLiteral("%1\t%2\t%3").arg(device.id).arg(device.address, records),
                                         m_list);
        item->setData(Qt::UserRole, device.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    auto *all = new QPushButton(QStringLiteral("Todos"));
    auto *none = new QPushButton(QStringLiteral("Ninguno"));
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_uploadButton = buttons->button(QDialogButtonBox::Ok);
    m_uploadButton->setText(QStringLiteral("Subir"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemChanged, this, &DeviceChoiceDialog::followChoice);

    auto *choice = new QHBoxLayout;
    choice->addWidget(all);
    choice->addWidget(none);
    choice->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list);
    layout->addLayout(choice);
    layout->addWidget(buttons);
    resize(360, 320);
}

std::vector<int> DeviceChoiceDialog::chosen() const
{
    std::vector<int> ids;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            ids.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    }
    return ids;
}

void DeviceChoiceDialog::setAllChecked(bool checked)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Nothing to upload, nothing to press.
void DeviceChoiceDialog::followChoice()
{
    m_uploadButton->setEnabled(!chosen().empty());
}
