// SPDX-License-Identifier: GPL-3.0-or-later
// The device map in the window: drawn from the rules as they are typed, laid out off the
// window's thread; devices answer a click and a hover, the wheel zooms and dragging pans.
#pragma once

#include "base/latestjob.h"
#include "map/devicegraph.h"
#include "map/maplayout.h"

#include <QGraphicsView>

#include <QStringView>

class MapScene;
class MapUploadBadges;
class PauseTimer;
class TimeSource;

class MapView : public QGraphicsView
{
    Q_OBJECT

public:
    // The pause before a map is laid out again for a new shape of the view runs on time.
    explicit MapView(const TimeSource &time, QWidget *parent = nullptr);
    ~MapView() override;

    // Draws the map of a rule text, its graph and its layout made on another thread. A text
    // that does not verify leaves the last good map on screen, greyed.
    void showText(const QString &text);
    // The text of a document just opened or started: another document's map goes first, so
    // that what stays greyed is always a map of the document in the window.
    void showDocument(const QString &text, const QString &path);
    // The network prefix, for the addresses hovering a device shows.
    void setNetwork(const QString &prefix);
    bool isStale() const;
    bool isLayingOut() const { return m_layoutJob.busy(); }
    // From a new text until its map, or the reason there is none, is on screen.
    bool isWorking() const { return m_working; }
    const DeviceGraph &graph() const;
    // Why the graph is not drawn, empty when it is.
    const QString &tooDense() const { return m_tooDense; }
    // Where a device's box is in the view, or a null point when the map has no such device.
    QPoint devicePoint(int id) const;
    // A device's box in scene coordinates, or a null rectangle.
    QRectF deviceRect(int id) const;
    // Where everything of the map on screen lies, in scene coordinates.
    const MapLayout &layout() const;
    // The device a rule line is about (its sender, or else its receiver) and its neighbours
    // stand out, the rest is dimmed; a line of no rule dims nothing.
    void followLine(QStringView line);
    void markDevice(int id);
    int markedDevice() const;
    // Centres the view on a device (or the range that holds it) and marks it; false when
    // the map has neither.
    bool centreOnDevice(int id);
    // Each device's upload state on its box.
    MapUploadBadges *uploadBadges() const { return m_uploadBadges; }

    // Fits the whole map in the view ("Ajustar"), and keeps it fitted as the view is resized
    // until the user zooms.
    void fit();
    // The whole map on screen as a PNG (at twice the size, for print) or an SVG file's bytes.
    QByteArray png() const;
    QByteArray svg() const;

signals:
    // A device was clicked: the line of its first rule.
    void deviceChosen(int line);
    void staleChanged(bool stale);
    // "Guardar imagen..." was chosen.
    void imageRequested();
    // A new map is on screen.
    void shown();
    // A new graph has verified, drawn or not: what the table shows.
    void graphChanged();
    // Work on a new text has started (true) or ended (false).
    void workingChanged(bool working);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void graphMade(int generation, const DeviceGraph &graph);
    void layOut(const DeviceGraph &graph, int generation);
    void laidOut(int generation, const DeviceGraph &graph, const MapLayout &layout);
    void setStale(bool stale);
    void setWorking(bool working);
    bool shapeChanged() const;
    void reshape();

    MapScene *m_scene; // what is on screen
    QString m_tooDense;
    QString m_shownDocument;
    QString m_drawnDevices; // the labels of the map last fitted in the view
    bool m_working = false;
    bool m_keptFitted = false;
    double m_laidAspect = 0; // the view's shape the map was laid out for, 0 for none
    PauseTimer *m_reshapePause;
    int m_generation = 0;
    int m_reshapeGeneration = -1; // the layout for a new shape of the view, not a new text
    LatestJob m_layoutJob;
    MapUploadBadges *m_uploadBadges = nullptr;
};
