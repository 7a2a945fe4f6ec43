// SPDX-License-Identifier: GPL-3.0-or-later
// The device map's dock in the window, on the right of the editor, hidden at first: empty
// until it first shows, when the map's plugin is loaded and its panel made. While shown it
// follows the text after a short pause in typing, and the rule under the cursor.
#pragma once

#include "app/map/mappanel.h"

#include <QObject>
#include <QString>

#include <functional>

class MapImageExport;
class PauseTimer;
class QDockWidget;
class QMainWindow;
class RuleEditor;
class TimeSource;
class UploadStates;

class MapDockHost : public QObject, private MapPanel::Listener
{
    Q_OBJECT

public:
    // Where the panels come from: null, with the reason, when the map cannot be had.
    using Loader = std::function<const MapPanelFactory *(QString *error)>;

    MapDockHost(QMainWindow *window, RuleEditor *editor, const TimeSource &time, Loader load,
                std::function<QString()> network);

    QDockWidget *dock() const { return m_dock; }
    // Null until the map first shows.
    MapPanel *panel() const { return m_panel; }
    MapImageExport *imageExport() const { return m_export; }

    // A document just opened or started: its map is made now when the map shows, or as soon
    // as it does, because a map of a long document holds far more than its text.
    void documentOpened(const QString &text, const QString &path);
    // The file of the document, for the image's guard.
    void setDocumentPath(const QString &path);
    void networkChanged();
    // Each device's upload state on the map, following the states as they change.
    void followUploadStates(const UploadStates *states);
    void setRetryEnabled(bool enabled);

signals:
    // A device or a cell chosen: the line of its first rule.
    void ruleChosen(int line);
    void retryRequested(int id);
    // Something the user asked for failed: what to tell them.
    void failed(const QString &message);

private:
    void shown();
    bool makePanel();
    void showUploadState(int id);
    void update();
    void showOpened();

    void mapRuleChosen(int line) override;
    void mapRetryRequested(int id) override;
    void mapImageRequested() override;
    void mapWorkingChanged(bool working) override;

    QMainWindow *m_window;
    RuleEditor *m_editor;
    QDockWidget *m_dock;
    MapImageExport *m_export;
    PauseTimer *m_typingPause;
    Loader m_load;
    std::function<QString()> m_network;
    MapPanel *m_panel = nullptr;
    const UploadStates *m_states = nullptr;
    bool m_retryEnabled = false;
    bool m_sized = false;
    // The text of the document as opened while the map was hidden, and its file.
    QString m_openedText;
    QString m_openedPath;
    bool m_openedPending = false;
    // Once the map of the document as opened is made, the map of the text as it is now.
    bool m_updateWhenMade = false;
};
