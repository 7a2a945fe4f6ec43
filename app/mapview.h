// SPDX-License-Identifier: GPL-3.0-or-later
// The device map in the window: drawn from the rules as they are typed, laid out off the
// window's thread; devices answer a click and a hover, the wheel zooms and dragging pans.
#pragma once

#include "devicegraph.h"
#include "latestjob.h"
#include "maplayout.h"
#include "mappainter.h"

#include <QGraphicsView>

#include <memory>

class MapUploadBadges;
class QThread;
class UploadStates;

class MapView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // Draws the map of a rule text: its graph now, its layout on another thread. A text that
    // does not verify leaves the last good map on screen, greyed.
    void showText(const QString &text);
    // The network prefix, for the addresses hovering a device shows.
    void setNetwork(const QString &prefix);
    bool isStale() const { return m_stale; }
    bool isLayingOut() const { return m_layoutJob.busy(); }
    const DeviceGraph &graph() const { return m_graph; }
    // Where a device's box is in the view, or a null point when the map has no such device.
    QPoint devicePoint(int id) const;
    // The scene rect of a device's box, or a null rect when the map has no such device.
    QRectF deviceRect(int id) const;
    // Shows each device's upload state on its box, following the states as they change.
    void setUploadStates(const UploadStates *states);
    MapUploadBadges *uploadBadges() const { return m_uploadBadges; }

    // Fits the whole map in the view ("Ajustar").
    void fit();
    // Writes the whole map as PNG, or as SVG when the name ends in ".svg"; never over the
    // document's file (see setDocumentPath()).
    bool saveImage(const QString &path, QString *error) const;
    // The file of the rules shown, empty when the document has none.
    void setDocumentPath(const QString &path) { m_documentPath = path; }

signals:
    // A device was clicked: the line of its first rule.
    void deviceChosen(int line);
    void staleChanged(bool stale);
    void saveFailed(const QString &message);
    // A new map is on screen.
    void shown();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOut(const DeviceGraph &graph, int generation);
    void laidOut(int generation, const DeviceGraph &graph, const MapLayout &layout);
    void rebuild();
    void setStale(bool stale);
    void askWhereToSave();

    std::unique_ptr<MapPainter> m_painter;
    DeviceGraph m_graph; // what is on screen
    MapLayout m_layout;
    QString m_network;
    QString m_documentPath;
    bool m_stale = false;
    bool m_fitted = false;
    int m_generation = 0;
    LatestJob m_layoutJob;
    MapUploadBadges *m_uploadBadges = nullptr;
};
