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

    QListWidget *list() const { return m_list; }
    // "Subir": enabled while a device is ticked.
    QPushButton *uploadButton() const { return m_uploadButton; }

private:
    void followChoice();

    QListWidget *m_list = nullptr;
    QPushButton *m_uploadButton = nullptr;
};
