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
    list = new QListWidget;
    list->setAccessibleName(QStringLiteral("Dispositivos"));
    for (const Device &device : devices) {
        const QString records = device.records == 1 ? QStringLiteral("1 registro")
                                                    : QStringLiteral("%1 registros").arg(device.records);
        auto *item = new QListWidgetItem(QStringLiteral("%1\t%2\t%3").arg(device.id).arg(device.address, records), list);
        item->setData(Qt::UserRole, device.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    auto *all = new QPushButton(QStringLiteral("Todos"));
    auto *none = new QPushButton(QStringLiteral("Ninguno"));
    connect(all, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    upload_button = buttons->button(QDialogButtonBox::Ok);
    upload_button->setText(QStringLiteral("Subir"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemChanged, this, &DeviceChoiceDialog::follow_choice);

    auto *choice = new QHBoxLayout;
    choice->addWidget(all);
    choice->addWidget(none);
    choice->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list);
    layout->addLayout(choice);
    layout->addWidget(buttons);
    resize(360, 320);
}

std::vector<int> DeviceChoiceDialog::chosen() const
{
    std::vector<int> ids;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            ids.push_back(list->item(row)->data(Qt::UserRole).toInt());
    }
    return ids;
}

void DeviceChoiceDialog::setAllChecked(bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Nothing to upload, nothing to press.
void DeviceChoiceDialog::follow_choice()
{
    upload_button->setEnabled(!chosen().empty());
}
