// SPDX-License-Identifier: GPL-3.0-or-later
// A small "Buscar texto" window: a text field, a "Buscar" button and its own red message line.
#include "app/window/findwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindWindow::FindWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("Buscar texto"));
    setAttribute(Qt::WA_DeleteOnClose);

    field = new QLineEdit;
    button = new QPushButton(QStringLiteral("Buscar"));
    button->setDefault(true);
    message_label = new QLabel;
    message_label->setStyleSheet(QStringLiteral("color: red"));

    auto *row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(message_label);

    connect(button, &QPushButton::clicked, this, [this] { emit find_requested(field->text()); });
    connect(field, &QLineEdit::returnPressed, button, &QPushButton::click);
}
