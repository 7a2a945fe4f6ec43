// SPDX-License-Identifier: GPL-3.0-or-later
// "Subir a...": the devices of the verified text, each with its address and records, to tick.
#pragma once

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

class DeviceChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Device
    {
        int id;
        QString address;
        int records;
    };

    DeviceChoiceDialog(const std::vector<Device> &devices, QWidget *parent);

    // The ticked devices, ascending.
    std::vector<int> chosen() const;
    void setAllChecked(bool checked);

    QListWidget *list = nullptr;
    QPushButton *upload_button = nullptr;

private:
    void follow_choice();
};
