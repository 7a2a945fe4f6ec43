// SPDX-License-Identifier: GPL-3.0-or-later
// What the window asks of the printing plugin, which it loads the first time the user
// prints: starting the window then loads no printing library.
#pragma once

#include <QFont>
#include <QString>
#include <QtPlugin>

#include <functional>

class QPrinter;
class QWidget;

// The document as printed: the text as the editor shows it, in the editor's font.
struct PrintedDocument
{
    QString text;
    QFont font;
    // The rules' own file, which printing into a file must never replace; empty when the
    // document has none yet.
    QString rulesPath;
};

class DocumentPrinter
{
public:
    virtual ~DocumentPrinter() = default;
    // The print dialog, window-modal over parent; once the user accepts it, document is
    // printed and done is told what went wrong (empty when nothing did). Returns at once.
    virtual void choose(QWidget *parent, const PrintedDocument &document,
                        std::function<void(const QString &problem)> done) const = 0;
    // Prints document on printer at once: empty, or the message that says why it did not.
    virtual QString print(QPrinter *printer, const PrintedDocument &document) const = 0;
};

#define DocumentPrinter_iid "org.quimbelo.configurador.DocumentPrinter/1"
Q_DECLARE_INTERFACE(DocumentPrinter, DocumentPrinter_iid)
