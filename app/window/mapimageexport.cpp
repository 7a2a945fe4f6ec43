// SPDX-License-Identifier: GPL-3.0-or-later
// "Guardar imagen..." of the device map.
#include "app/window/mapimageexport.h"

#include "app/map/mappanel.h"
#include "files/documentfile.h"
#include "files/outputguard.h"

#include <QFileDialog>

// Lets the user save a picture of the map. ask() opens the dialog and returns at once; the chosen
// name gets an ending if it has none and goes to save(), which checks it against the document's
// own file, has the map draw itself and writes the bytes. save() leaves its reason in the error
// string, and ask() passes that on as failed().
MapImageExport::MapImageExport(QWidget *window) : QObject(window), m_window(window) {}

void MapImageExport::ask()
{
    auto *dialog = new QFileDialog(m_window, QStringLiteral("Guardar imagen"), QString(),
                                   QStringLiteral("Imagen PNG (*.png);;Imagen SVG (*.svg)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog](QString path) {
        const bool svg = dialog->selectedNameFilter().contains(QLatin1String("svg"));
        // An ending already typed wins over the filter: "mapa.png" stays as it is under the SVG
        // filter, while "mapa" becomes "mapa.svg".
        if (!path.endsWith(QLatin1String(".png")) && !path.endsWith(QLatin1String(".svg")))
            path += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
        QString error;
        if (!save(path, &error))
            emit failed(error);
    });
    dialog->open();
}

bool MapImageExport::save(const QString &path, QString *error) const
{
    const QString overRules = OutputGuard::problem(path, m_documentPath);
    if (!overRules.isEmpty()) {
        *error = QString::fromUtf8("No se pudo guardar «%1»: %2.").arg(path, overRules);
        return false;
    }
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    QByteArray bytes;
    // Stands as the reason when there is no map, since image() is then not called to replace it.
    QString none = QString::fromUtf8("el mapa no se ha mostrado");
    if (!m_map || !m_map->image(svg ? MapPanel::ImageFormat::Svg : MapPanel::ImageFormat::Png, &bytes, &none)) {
        *error = QString::fromUtf8("No se pudo guardar «%1»: %2").arg(path, none);
        return false;
    }
    return DocumentFile::writeBytes(path, bytes, error);
}
