// SPDX-License-Identifier: GPL-3.0-or-later
// A small "Buscar texto" window: a text m_field, a "Buscar" m_button and its own red message line.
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

    m_field = new QLineEdit;
    m_button = new QPushButton(QStringLiteral("Buscar"));
    m_button->setDefault(true);
    m_messageLabel = new QLabel;
    m_messageLabel->setStyleSheet(QStringLiteral("color: red"));

    auto *row = new QHBoxLayout;
    row->addWidget(m_field);
    row->addWidget(m_button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_messageLabel);

    connect(m_button, &QPushButton::clicked, this, [this] { emit findRequested(m_field->text()); });
    connect(m_field, &QLineEdit::returnPressed, m_button, &QPushButton::click);
}
