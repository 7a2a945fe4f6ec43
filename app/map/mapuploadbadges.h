// SPDX-License-Identifier: GPL-3.0-or-later
// The upload drawn over the device map: each device's state on its box, and a retry offered
// when a device that was not programmed is clicked.
#pragma once

#include "upload/deviceuploadstate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class MapView;
class QGraphicsObject;

// The badges are items of the map's scene of their own, laid over the device boxes. The
// map's scene is rebuilt at every new map, taking them with it: they are placed again from
// the states kept, whenever the map shows a new scene.
class MapUploadBadges : public QObject
{
    Q_OBJECT

public:
    explicit MapUploadBadges(MapView *view);
    ~MapUploadBadges() override;

    // A device's state as the upload left it, and its outcome in words ("falló: ...").
    void setState(int id, const DeviceUploadState &state, const QString &outcome);
    void clear();
    // Whether clicking a device left unprogrammed offers "Reintentar".
    void setRetryEnabled(bool enabled);
    bool retryEnabled() const { return m_retryEnabled; }
    // A badge for every device of the states that the map shows.
    void place();

    // What a device's badge says and its tooltip; empty when it has none.
    QString text(int id) const;
    QString toolTip(int id) const;
    // Where a device's label lies in the scene and what it shows: the state's words, or its
    // sign where the boxes beside leave no room for them.
    QRectF labelRect(int id) const;
    QString shownText(int id) const;

signals:
    // The user asked to program this device again.
    void retryRequested(int id);

private:
    void show(int id);
    void removeAll();
    void placeSoon();
    double labelRoom(const QRectF &box) const;

    struct Shown
    {
        DeviceUploadState state;
        QString outcome;
    };

    MapView *m_view;
    std::map<int, Shown> m_states;
    std::map<int, QPointer<QGraphicsObject>> m_badges;
    bool m_retryEnabled = false;
    bool m_placing = false; // a placing is on its way
};
