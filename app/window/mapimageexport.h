// SPDX-License-Identifier: GPL-3.0-or-later
// "Guardar imagen..." of the device map: where to, and the picture written there as the
// window's other saves are, never over the document's own file.
#pragma once

#include <QObject>
#include <QString>

class MapPanel;
class QWidget;

class MapImageExport : public QObject
{
    Q_OBJECT

public:
    explicit MapImageExport(QWidget *window);

    // The map to draw, null until it first shows.
    void setMap(const MapPanel *map) { m_map = map; }
    // The file of the rules shown, empty when the document has none.
    void setDocumentPath(const QString &path) { m_documentPath = path; }

    // Opened, not executed: the window goes on while the user chooses where. A failure to
    // write comes as failed().
    void ask();
    // Writes the whole map as PNG, or as SVG when the name ends in ".svg".
    bool save(const QString &path, QString *error) const;

signals:
    void failed(const QString &message);

private:
    QWidget *m_window;
    const MapPanel *m_map = nullptr;
    QString m_documentPath;
};
