// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the rules: a plain copy in the editor's font, black on white.
#include "app/print/printplugin.h"

#include "files/outputguard.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

void PrintPlugin::choose(QWidget *parent, const PrintedDocument &document,
                         std::function<void(const QString &problem)> done) const
{
    auto printer = std::make_shared<QPrinter>();
    auto *dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The printer lives as long as the dialog that was given it.
    connect(dialog, &QDialog::accepted, dialog,
            [this, printer, document, done] { done(print(printer.get(), document)); });
    dialog->open();
}

QString PrintPlugin::print(QPrinter *printer, const PrintedDocument &document) const
{
    // The print dialog can print into a file: a slip there must not turn the rules into a PDF.
    const QString file = printer->outputFileName();
    const QString overRules =
        !document.rulesPath.isEmpty() && !file.isEmpty() ? OutputGuard::problem(file, document.rulesPath) : QString();
    if (!overRules.isEmpty())
        return QString::fromUtf8("No se pudo imprimir en «%1»: %2.").arg(file, overRules);
    QTextDocument copy;
    copy.setDefaultFont(document.font);
    copy.setPlainText(document.text);
    copy.print(printer);
    if (printer->printerState() == QPrinter::Error)
        return file.isEmpty() ? QString::fromUtf8("No se pudo imprimir.")
                              : QString::fromUtf8("No se pudo imprimir en «%1».").arg(file);
    return QString();
}
