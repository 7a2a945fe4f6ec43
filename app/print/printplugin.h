// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as a plugin of the window, loaded the first time the user prints.
#pragma once

#include "app/print/documentprinter.h"

#include <QObject>

class PrintPlugin : public QObject, public DocumentPrinter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DocumentPrinter_iid)
    Q_INTERFACES(DocumentPrinter)

public:
    void choose(QWidget *parent, const PrintedDocument &document,
                std::function<void(const QString &problem)> done) const override;
    QString print(QPrinter *printer, const PrintedDocument &document) const override;
};
