// SPDX-License-Identifier: GPL-3.0-or-later
// "Referencia del lenguaje": the rule language's reference in a window of its own, beside the
// editor, with a search field; its names and examples go into the editor.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QUrl;

// A tool window of the main window rather than a dock, so that the main window's shortcuts
// (Ctrl+C, Ctrl+A, Ctrl+F...) keep acting on the editor and never on the reference, and so
// that it stays above the main window when the editor is clicked. It opens beside the main
// window (SidePlacement), never over the editor, and shows without taking the focus, so that
// the user types on in the editor while it is open.
class ReferenceWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceWindow(QWidget *owner);

    // Shows it, and raises it; beside the main window the first time and whenever the place
    // it was left in is over the main window (moved or grown since), else where it was left.
    void showBeside();

    // Looks for the field's text from the current match on, going round at the end;
    // an empty field finds nothing and says nothing.
    void findNext(bool backward = false);
    void showAnchor(const QString &anchor);
    // The entry of a name or a code at the top of the view (HelpTopic); the page's top for
    // an empty topic.
    void showTopic(const QString &topic);

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchField() const { return m_searchField; }
    // "'texto' no encontrado.", shown only while a search finds nothing.
    QLabel *messageLabel() const { return m_messageLabel; }

signals:
    // A sensor or action name was clicked.
    void nameChosen(const QString &name);
    // "Abrir como documento nuevo" of an example, or an example installation, was clicked.
    void exampleChosen(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeBeside(QWidget *owner);
    void follow(const QUrl &link);
    // The match in the middle of the view, with the text round it, not on its last line.
    void centreOnCursor();
    void searchAsTyped();

    QTextBrowser *m_browser = nullptr;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_messageLabel = nullptr;
    bool m_placed = false;
};
