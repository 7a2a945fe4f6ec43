// SPDX-License-Identifier: GPL-3.0-or-later
// The contents of the device map's dock: the map or its table ("Mapa", "Tabla"), a search
// for a device, the legend, and a line on what is shown and why.
#pragma once

#include "app/map/mappanel.h"

#include <QWidget>

class DeviceTableModel;
class MapLegend;
class MapView;
class PauseTimer;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QToolButton;
class TimeSource;

// The panel the window holds: what it asks of the map goes to the view, what the map says
// goes to the listener.
class MapDock : public QWidget, public MapPanel
{
    Q_OBJECT

public:
    // The map's pauses run on time.
    explicit MapDock(const TimeSource &time, QWidget *parent = nullptr);
    void setListener(MapPanel::Listener *listener);

    QWidget *widget() override { return this; }
    void showText(const QString &text) override;
    void showDocument(const QString &text, const QString &path) override;
    bool isWorking() const override;
    void setNetwork(const QString &prefix) override;
    void followLine(QStringView line) override;
    void setUploadState(int id, const DeviceUploadState &state, const QString &outcome) override;
    void clearUploadStates() override;
    void setRetryEnabled(bool enabled) override;
    bool image(ImageFormat format, QByteArray *bytes, QString *error) const override;

    MapView *mapView() const { return m_map; }
    QTableView *tableView() const { return m_table; }
    bool showsTable() const;
    void showTable(bool table);
    // Finds a device by its ID, in the map or the table, and centres it; false when absent.
    bool findDevice(const QString &id);

signals:
    // A cell of the table was chosen: the line of its first rule.
    void ruleChosen(int line);

private:
    void graphChanged();
    void updateStale(bool stale);
    void updateStatus();

    MapView *m_map;
    DeviceTableModel *m_model;
    QTableView *m_table;
    QStackedWidget *m_pages;
    QToolButton *m_mapButton;
    QToolButton *m_tableButton;
    QLineEdit *m_search;
    MapLegend *m_legend;
    QLabel *m_stale;
    QLabel *m_status;
    // A layout that ends within this pause shows no "Dibujando el mapa…": no flicker.
    PauseTimer *m_busyPause;
    bool m_tableForDensity = false;
};
