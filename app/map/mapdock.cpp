// SPDX-License-Identifier: GPL-3.0-or-later
// The contents of the device map's dock: the map or its table ("Mapa", "Tabla"), a search
// for a device, the legend, and a line on what is shown and why.
#include "app/map/mapdock.h"

#include "app/map/maplegend.h"
#include "app/map/mapuploadbadges.h"
#include "app/map/mapview.h"
#include "base/pausetimer.h"
#include "map/devicetablemodel.h"
#include "map/mappainter.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *pageButton(const QString &text, const QString &tip)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    return button;
}

} // namespace

MapDock::MapDock(const TimeSource &time, QWidget *parent)
    : QWidget(parent), m_map(new MapView(time)), m_model(new DeviceTableModel(this)), m_table(new QTableView),
      m_pages(new QStackedWidget), m_mapButton(pageButton(QStringLiteral("Mapa"), QStringLiteral("Ver el mapa"))),
      m_tableButton(pageButton(QStringLiteral("Tabla"), QString::fromUtf8("Ver quién envía a quién como tabla"))),
      m_search(new QLineEdit), m_legend(new MapLegend), m_stale(new QLabel), m_status(new QLabel),
      m_busyPause(new PauseTimer(time, this))
{
    m_model->setWarningColour(MapPainter(palette(), font()).warning());
    m_table->setModel(m_model);
    m_table->setObjectName(QStringLiteral("tablaDeDispositivos"));
    m_table->setAccessibleName(QStringLiteral("Tabla de dispositivos"));
    // Fixed sizes: measuring 64,000 cells to fit them would stall the window.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultSectionSize(52);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setCornerButtonEnabled(false);
    connect(m_table, &QTableView::activated, this, [this](const QModelIndex &index) {
        if (const int line = m_model->cellLine(index.row(), index.column()))
            emit ruleChosen(line);
    });
    m_pages->addWidget(m_map);
    m_pages->addWidget(m_table);
    m_mapButton->setChecked(true);
    connect(m_mapButton, &QToolButton::clicked, this, [this] { showTable(false); });
    connect(m_tableButton, &QToolButton::clicked, this, [this] { showTable(true); });

    m_search->setObjectName(QStringLiteral("buscarDispositivo"));
    m_search->setPlaceholderText(QStringLiteral("Buscar dispositivo"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(150);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findDevice(m_search->text()); });
    auto *legendButton = new QToolButton;
    legendButton->setText(QStringLiteral("Leyenda"));
    legendButton->setToolTip(QString::fromUtf8("Qué significan los colores, los trazos y las cajas"));
    legendButton->setCheckable(true);
    m_legend->hide();
    connect(legendButton, &QToolButton::toggled, m_legend, &QWidget::setVisible);
    auto *fit = new QPushButton(QStringLiteral("Ajustar"));
    fit->setToolTip(QStringLiteral("Mostrar todo el mapa"));
    connect(fit, &QPushButton::clicked, m_map, &MapView::fit);

    m_stale->setObjectName(QStringLiteral("mapaSinVerificar"));
    m_stale->setWordWrap(true);
    m_stale->hide();
    m_status->setObjectName(QStringLiteral("mapaEstado"));
    m_status->setWordWrap(true);
    m_status->hide();
    m_busyPause->setObjectName(QStringLiteral("pausaDelMapa"));
    m_busyPause->setInterval(250);
    connect(m_busyPause, &PauseTimer::timeout, this, &MapDock::updateStatus);
    connect(m_map, &MapView::workingChanged, this, [this](bool working) {
        if (working) {
            m_busyPause->start();
        } else {
            m_busyPause->stop();
            updateStatus();
        }
    });
    connect(m_map, &MapView::staleChanged, this, &MapDock::updateStale);
    connect(m_map, &MapView::graphChanged, this, &MapDock::graphChanged);

    auto *row = new QHBoxLayout;
    row->addWidget(m_mapButton);
    row->addWidget(m_tableButton);
    row->addWidget(m_search);
    row->addStretch();
    row->addWidget(legendButton);
    row->addWidget(fit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(row);
    layout->addWidget(m_stale);
    layout->addWidget(m_status);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_legend);
}

bool MapDock::showsTable() const
{
    return m_pages->currentWidget() == m_table;
}

void MapDock::showTable(bool table)
{
    m_tableForDensity = false;
    m_pages->setCurrentWidget(table ? static_cast<QWidget *>(m_table) : m_map);
    (table ? m_tableButton : m_mapButton)->setChecked(true);
}

void MapDock::graphChanged()
{
    m_model->setGraph(m_map->graph());
    // Too dense to draw: the table instead, until a text can be drawn again.
    const bool dense = !m_map->tooDense().isEmpty();
    if (dense && !showsTable()) {
        showTable(true);
        m_tableForDensity = true;
    } else if (!dense && m_tableForDensity) {
        showTable(false);
    }
    updateStatus();
}

void MapDock::updateStale(bool stale)
{
    // Until a text has verified once there is no map to keep.
    m_stale->setText(m_map->graph().nodes().empty()
                         ? QString::fromUtf8("El texto no verifica: aún no hay mapa que mostrar.")
                         : QString::fromUtf8("El texto no verifica: se muestra el último mapa válido."));
    m_stale->setVisible(stale);
    // The table is greyed with the map; setting none deletes the effect set before.
    if (!stale) {
        m_table->setGraphicsEffect(nullptr);
        return;
    }
    auto *grey = new QGraphicsOpacityEffect;
    grey->setOpacity(0.45);
    m_table->setGraphicsEffect(grey);
}

// What the map is doing, or why it shows the table; nothing when all is plain.
void MapDock::updateStatus()
{
    QString text;
    if (m_map->isWorking() && !m_busyPause->isActive())
        text = QString::fromUtf8("Dibujando el mapa…");
    else if (!m_map->tooDense().isEmpty())
        text = m_map->tooDense();
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

bool MapDock::findDevice(const QString &id)
{
    bool number = false;
    const int device = id.trimmed().toInt(&number);
    bool found = false;
    if (number && showsTable()) {
        const int row = m_model->rowOf(device);
        const int column = m_model->columnOf(device);
        found = row >= 0 || column >= 0;
        if (found) {
            const QModelIndex at = m_model->index(qMax(row, 0), qMax(column, 0));
            m_table->scrollTo(at, QAbstractItemView::PositionAtCenter);
            m_table->setCurrentIndex(at);
        }
    } else if (number) {
        found = m_map->centreOnDevice(device);
    }
    m_search->setToolTip(found || id.trimmed().isEmpty()
                             ? QString()
                             : QString::fromUtf8("No hay ningún dispositivo «%1» en el mapa.").arg(id.trimmed()));
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Text, found || id.trimmed().isEmpty() ? this->palette().color(QPalette::Text)
                                                                     : MapPainter(this->palette()).warning());
    m_search->setPalette(palette);
    return found;
}

void MapDock::setListener(MapPanel::Listener *listener)
{
    connect(this, &MapDock::ruleChosen, this, [listener](int line) { listener->mapRuleChosen(line); });
    connect(m_map, &MapView::deviceChosen, this, [listener](int line) { listener->mapRuleChosen(line); });
    connect(m_map, &MapView::imageRequested, this, [listener] { listener->mapImageRequested(); });
    connect(m_map, &MapView::workingChanged, this, [listener](bool working) { listener->mapWorkingChanged(working); });
    connect(m_map->uploadBadges(), &MapUploadBadges::retryRequested, this,
            [listener](int id) { listener->mapRetryRequested(id); });
}

void MapDock::showText(const QString &text)
{
    m_map->showText(text);
}

void MapDock::showDocument(const QString &text, const QString &path)
{
    m_map->showDocument(text, path);
}

bool MapDock::isWorking() const
{
    return m_map->isWorking();
}

void MapDock::setNetwork(const QString &prefix)
{
    m_map->setNetwork(prefix);
}

void MapDock::followLine(QStringView line)
{
    m_map->followLine(line);
}

void MapDock::setUploadState(int id, const DeviceUploadState &state, const QString &outcome)
{
    m_map->uploadBadges()->setState(id, state, outcome);
}

void MapDock::clearUploadStates()
{
    m_map->uploadBadges()->clear();
}

void MapDock::setRetryEnabled(bool enabled)
{
    m_map->uploadBadges()->setRetryEnabled(enabled);
}

bool MapDock::image(ImageFormat format, QByteArray *bytes, QString *error) const
{
    if (!m_map->tooDense().isEmpty()) {
        *error = m_map->tooDense();
        return false;
    }
    *bytes = format == ImageFormat::Svg ? m_map->svg() : m_map->png();
    return true;
}
