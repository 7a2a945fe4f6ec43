// SPDX-License-Identifier: GPL-3.0-or-later
// A small "Buscar texto" window: a text field, a "Buscar" button and its own red message line.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class FindWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FindWindow(QWidget *owner);

    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;
    QLabel *message_label = nullptr;

signals:
    void find_requested(const QString &text);
};
