// SPDX-License-Identifier: GPL-3.0-or-later
// What the window knows of its device map: the dock's contents, behind an interface, so
// that the map's libraries (Graphviz, QtSvg) are loaded only when the map is first shown.
#pragma once

#include "upload/deviceuploadstate.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtPlugin>

class QWidget;

// Only Qt's value types and DeviceUploadState (a plain value) cross it: the window and the
// map's plugin each have their own copy of the rooms below them.
class MapPanel
{
public:
    // What the map tells the window.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A device clicked, or a cell of the table chosen: the line of its first rule.
        virtual void mapRuleChosen(int line) = 0;
        // The user asked to program this device again.
        virtual void mapRetryRequested(int id) = 0;
        // "Guardar imagen...".
        virtual void mapImageRequested() = 0;
        // Work on a new text has started (true) or ended (false).
        virtual void mapWorkingChanged(bool working) = 0;
    };

    enum class ImageFormat { Png, Svg };

    virtual ~MapPanel() = default;

    // The dock's contents; owned by the widget it was made in.
    virtual QWidget *widget() = 0;

    // The map of a rule text; one that does not verify leaves the last good map, greyed.
    virtual void showText(const QString &text) = 0;
    // The text of a document just opened or started, and its file.
    virtual void showDocument(const QString &text, const QString &path) = 0;
    virtual bool isWorking() const = 0;
    // The network prefix, for the addresses hovering a device shows.
    virtual void setNetwork(const QString &prefix) = 0;
    // The device a rule line is about stands out.
    virtual void followLine(QStringView line) = 0;

    // A device's upload state on its box, with its outcome in the console's words.
    virtual void setUploadState(int id, const DeviceUploadState &state, const QString &outcome) = 0;
    virtual void clearUploadStates() = 0;
    // Whether clicking a device left unprogrammed offers "Reintentar".
    virtual void setRetryEnabled(bool enabled) = 0;

    // The whole map as an image file's bytes; false, with the reason, when there is no map
    // to draw.
    virtual bool image(ImageFormat format, QByteArray *bytes, QString *error) const = 0;
};

// What the plugin hands the window: panels made on demand.
class MapPanelFactory
{
public:
    virtual ~MapPanelFactory() = default;
    virtual MapPanel *createPanel(MapPanel::Listener *listener, QWidget *parent) const = 0;
};

// Raised whenever a type that crosses this interface changes (`DeviceUploadState` among them),
// so that a plugin left over from another build is refused rather than misread.
#define MapPanelFactory_iid "org.quimbelo.configurador.MapPanelFactory/4"
Q_DECLARE_INTERFACE(MapPanelFactory, MapPanelFactory_iid)
