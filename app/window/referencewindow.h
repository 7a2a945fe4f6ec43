// SPDX-License-Identifier: GPL-3.0-or-later
// "Referencia del lenguaje": the rule language's reference in a window of its own, beside the
// editor, with a search field; its names and examples go into the editor.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QUrl;

// A window of its own rather than a dock, so that the main window's shortcuts (Ctrl+C,
// Ctrl+A...) keep acting on the editor and never on the reference. It shows without taking
// the focus, so that the user types on in the editor while it is open.
class ReferenceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceWindow(QWidget *owner);

    // Looks for the field's text from the current match on, going round at the end;
    // an empty field finds nothing and says nothing.
    void find_next(bool backward = false);
    void show_anchor(const QString &anchor);

    QTextBrowser *browser = nullptr;
    QLineEdit *search_field = nullptr;
    QLabel *message_label = nullptr;

signals:
    // A sensor or action name was clicked.
    void name_chosen(const QString &name);
    // "Abrir como documento nuevo" of an example, or an example installation, was clicked.
    void example_chosen(const QString &text);

private:
    void follow(const QUrl &link);
    void search_as_typed();
};
