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

    QLineEdit *field() const { return m_field; }
    QPushButton *button() const { return m_button; }
    // Where this window's searches report: empty, or "'texto' no encontrado.".
    QLabel *messageLabel() const { return m_messageLabel; }

signals:
    // "Buscar", or Enter in the field.
    void findRequested(const QString &text);

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_messageLabel = nullptr;
};
