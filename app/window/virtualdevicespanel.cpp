// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual devices' dock: one row per device with what it received, and the button that
// stops them.
#include "app/window/virtualdevicespanel.h"

#include "rehearsal/receivedmessage.h"
#include "rehearsal/rulelines.h"
#include "rehearsal/virtualdevices.h"
#include "upload/deviceaddress.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Draws what a set of virtual devices received as a tree, with a top-level row for a device and
// child lines for its records and problems. The panel only reads the devices, through a const
// pointer. A full rebuild goes through showDevices(); a single change is noted by deviceChanged()
// and drawn later by one queued showChanged(). Both paths reach showRow() and then showProgram(),
// which uses the counts kept in m_shown to add just the missing lines. The items in m_shown belong
// to the tree, so the two must be emptied together.
enum Column { DeviceColumn, StateColumn, MessagesColumn, GapColumn };

QString messagesText(const VirtualDeviceState &state)
{
    QString text = QString::number(state.messages());
    if (state.apartMessages() > 0)
        text += QStringLiteral(" (%1 aparte)").arg(state.apartMessages());
    return text;
}

// A negative gap means there is none to show and gives the dash; zero is a real interval and is
// formatted as one.
QString gapText(const VirtualDeviceState &state)
{
    return state.shortestGap() < 0 ? QString::fromUtf8("—") : ReceivedMessage::milliseconds(state.shortestGap());
}

// The map's colours, lighter on a dark palette: the errors' red for the problems and for a
// device that did not take its program whole, green for one programmed, the IDs' blue while
// it is being programmed; waiting in the text's own colour.
QColor pick(const QPalette &palette, const char *light, const char *dark)
{
    // The window's own background decides: a white base has lightness 255 and takes the light
    // variant, a base under 128 the dark one.
    return QColor(QLatin1String(palette.color(QPalette::Base).lightness() < 128 ? dark : light));
}

QColor problemColour(const QPalette &palette)
{
    return pick(palette, "#d00000", "#ff6e6e");
}

QBrush stateBrush(const VirtualDeviceState &state, const QPalette &palette)
{
    switch (state.phase()) {
    case VirtualDeviceState::Phase::Waiting:
        // An empty brush sets no colour, so the view paints the text with its palette's.
        return QBrush();
    case VirtualDeviceState::Phase::Programming:
        return pick(palette, "#1a4f9c", "#82b1ff");
    case VirtualDeviceState::Phase::Programmed:
        return pick(palette, "#1a7f37", "#56d364");
    case VirtualDeviceState::Phase::Incomplete:
    case VirtualDeviceState::Phase::WithErrors:
        return problemColour(palette);
    }
    return QBrush();
}

// A line under a device's row, across the row's columns.
QTreeWidgetItem *addLine(QTreeWidgetItem *row, int index, const QString &text)
{
    auto *line = new QTreeWidgetItem(QStringList(text));
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Whole, where the dock is narrower than the line.
    line->setToolTip(0, text);
    row->insertChild(index, line);
    // The span is kept by the view, not by the item, so it can be set only once the line has been
    // inserted under a row that is already in the tree.
    line->setFirstColumnSpanned(true);
    return line;
}

} // namespace

VirtualDevicesPanel::VirtualDevicesPanel(const VirtualDevices *devices, QWidget *parent)
    : QWidget(parent), m_devices(devices), m_status(new QLabel), m_rows(new QTreeWidget),
      m_stop(new QPushButton(QStringLiteral("Detener los dispositivos virtuales")))
{
    m_status->setWordWrap(true);
    m_status->setObjectName(QStringLiteral("estadoVirtuales"));
    m_rows->setObjectName(QStringLiteral("filasVirtuales"));
    m_rows->setAccessibleName(QStringLiteral("Dispositivos virtuales"));
    m_rows->setHeaderLabels({QStringLiteral("Dispositivo"), QStringLiteral("Estado"), QStringLiteral("Mensajes"),
                             QString::fromUtf8("Intervalo mínimo")});
    m_rows->setUniformRowHeights(true);
    m_rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Needs the header labels set above: they create the four sections and give the titles that
    // are measured. It also reads the prefix, so the devices pointer must be valid from
    // construction on.
    sizeColumns();
    m_stop->setObjectName(QStringLiteral("detenerVirtuales"));
    m_stop->setToolTip(QStringLiteral("Cerrar las direcciones en que escuchan los dispositivos virtuales"));
    connect(m_stop, &QPushButton::clicked, this, &VirtualDevicesPanel::stopRequested);
    connect(m_rows, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        // Only top-level rows carry the device ID; a rule or problem line is one level down, so a
        // single step to the parent finds it.
        const QTreeWidgetItem *row = item->parent() ? item->parent() : item;
        emit deviceChosen(row->data(DeviceColumn, Qt::UserRole).toInt());
    });

    // The three widgets were made without a parent; adding them to this layout makes them children
    // of the panel, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_rows, 1);
    layout->addWidget(m_stop, 0, Qt::AlignRight);
}

// Each column as wide as the widest it can show, set once: a column fitted to its contents
// would measure every row again at each change, hundreds of times a second in a parallel
// upload. The user may still drag them; the rule lines under a row run across them all.
void VirtualDevicesPanel::sizeColumns()
{
    const QFontMetrics metrics = m_rows->fontMetrics();
    const int margin = 2 * m_rows->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_rows) + 12;
    // Before the devices have a prefix, a loopback one stands in so that the column still gets a
    // sensible width.
    const QString prefix = m_devices->prefix().isEmpty() ? QStringLiteral("127.0.0.") : m_devices->prefix();
    const QString widest[] = {QStringLiteral("254: ") + prefix + QStringLiteral("254"),
                              QStringLiteral("programando 999/999"), QStringLiteral("9999"),
                              QStringLiteral("1000,0 ms")};
    QHeaderView *header = m_rows->header();
    header->setStretchLastSection(true);
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    for (int column : {DeviceColumn, StateColumn, MessagesColumn, GapColumn}) {
        int width = metrics.horizontalAdvance(widest[column]) + margin;
        // The first column's text starts after the tree's indentation, which the measured string
        // does not include.
        if (column == DeviceColumn)
            width += m_rows->indentation();
        const int title = header->fontMetrics().horizontalAdvance(m_rows->headerItem()->text(column)) + headerMargin;
        header->resizeSection(column, qMax(width, title));
    }
}

int VirtualDevicesPanel::preferredWidth() const
{
    const QMargins margins = layout()->contentsMargins();
    // The scroll bar's width is counted even while it is hidden, so that its appearance does not
    // cut into the columns.
    return m_rows->header()->length() + 2 * m_rows->frameWidth() + m_rows->verticalScrollBar()->sizeHint().width()
         + margins.left() + margins.right();
}

void VirtualDevicesPanel::showDevices()
{
    // Clearing the tree deletes its items, and the pointers in m_shown would dangle if it were not
    // cleared too. A pass already queued then finds no changed IDs and does nothing.
    m_rows->clear();
    m_shown.clear();
    m_changed.clear();
    // Measured again because the prefix may differ from the one at the last sizing; widths the
    // user dragged are replaced.
    sizeColumns();
    for (const auto &[id, state] : m_devices->states()) {
        // A fresh entry has all its counts at zero, so showRow() draws the whole program. The
        // reference stays valid as further devices are added, since map nodes do not move.
        Shown &shown = m_shown[id];
        shown.item = new QTreeWidgetItem(m_rows);
        shown.item->setData(DeviceColumn, Qt::UserRole, id);
        showRow(id, shown);
    }
    updateStatus();
}

void VirtualDevicesPanel::deviceChanged(int id)
{
    // A set, so fifty messages for one device before the next pass still cost one redraw of its
    // row.
    m_changed.insert(id);
    showSoon();
}

void VirtualDevicesPanel::showSoon()
{
    if (m_showing)
        return;
    m_showing = true;
    QMetaObject::invokeMethod(this, &VirtualDevicesPanel::showChanged, Qt::QueuedConnection);
}

void VirtualDevicesPanel::showChanged()
{
    // Lowered before the rows are drawn, so that a change arriving from here on queues a new pass
    // instead of being lost.
    m_showing = false;
    // The set is emptied by moving it out first; IDs inserted during the loop go to the new set
    // and do not disturb the iteration.
    for (int id : std::exchange(m_changed, {})) {
        const auto shown = m_shown.find(id);
        // A device may report a change before showDevices() has given it a row; it is skipped here
        // and drawn whole when the row is made.
        if (shown != m_shown.end())
            showRow(id, shown->second);
    }
}

void VirtualDevicesPanel::showRow(int id, Shown &shown)
{
    // Null when the ID has no device. showProgram() dereferences the same lookup unchecked and
    // relies on this test.
    const VirtualDeviceState *state = m_devices->state(id);
    if (!state)
        return;
    QTreeWidgetItem *item = shown.item;
    const QString address = DeviceAddress::of(m_devices->prefix(), id);
    item->setText(DeviceColumn, QStringLiteral("%1: %2").arg(id).arg(address));
    item->setToolTip(DeviceColumn, QStringLiteral("Escucha en %1:%2").arg(address).arg(VirtualDevices::port));
    item->setText(StateColumn, state->stateText());
    item->setForeground(StateColumn, stateBrush(*state, palette()));
    item->setText(MessagesColumn, messagesText(*state));
    item->setText(GapColumn, gapText(*state));
    showProgram(id, shown);
}

// The rule lines of the records it holds, then its problems: records and problems only
// ever add up within one programming, and a new programming makes the lines again.
void VirtualDevicesPanel::showProgram(int id, Shown &shown)
{
    const VirtualDeviceState &state = *m_devices->state(id);
    QTreeWidgetItem *item = shown.item;
    const int sends = int(state.sendRecords().size());
    const int receives = int(state.receiveRecords().size());
    // The programming's number is compared as well as the counts: if three sends were shown and
    // the next programming already has three when the queued pass runs, the counts alone would
    // look unchanged.
    if (state.programmings() != shown.programmings || sends < shown.sends || receives < shown.receives) {
        // From last to first, so that each removal leaves the lower indexes as they were.
        // takeChild() gives up ownership of the line, hence the delete.
        for (int i = shown.sends + shown.receives - 1; i >= 0; --i)
            delete item->takeChild(i);
        shown.programmings = state.programmings();
        shown.sends = 0;
        shown.receives = 0;
    }
    for (; shown.sends < sends; ++shown.sends)
        addLine(item, shown.sends, RuleLines::ofSend(id, state.sendRecords()[size_t(shown.sends)]));
    for (; shown.receives < receives; ++shown.receives) {
        const ReceiveRecord &record = state.receiveRecords()[size_t(shown.receives)];
        // Every send has its line by now, so the receives begin at index sends.
        addLine(item, sends + shown.receives, RuleLines::ofReceive(id, record, RuleLines::Naming::Shown));
    }
    const QStringList &problems = state.problems();
    // Problems go at the end; record lines that come later are inserted by index and still land
    // above them.
    for (; shown.problems < problems.size(); ++shown.problems)
        addLine(item, item->childCount(), problems.at(shown.problems))
            ->setForeground(DeviceColumn, problemColour(palette()));
}

void VirtualDevicesPanel::setRunning(bool running)
{
    // Set before updateStatus(), which chooses its text by it. The rows are left alone, so what
    // was received stays readable after a stop.
    m_running = running;
    m_stop->setVisible(running);
    updateStatus();
}

void VirtualDevicesPanel::setStopEnabled(bool enabled)
{
    m_stop->setEnabled(enabled);
}

void VirtualDevicesPanel::updateStatus()
{
    if (!m_running) {
        m_status->setText(QStringLiteral("Dispositivos virtuales detenidos: se muestra lo que recibieron."));
        return;
    }
    const int count = int(m_devices->states().size());
    // N stands for the device's ID: the prefix 127.0.0. and port 12000 read "127.0.0.N:12000".
    const QString where = m_devices->prefix() + QStringLiteral("N:") + QString::number(VirtualDevices::port);
    // Running with no devices is a valid state, reached when the text names no host yet.
    if (count == 0) {
        m_status->setText(QString::fromUtf8("El texto aún no tiene dispositivos: Subir escuchará en %1 como "
                                            "los que tenga entonces.")
                              .arg(where));
        return;
    }
    m_status->setText(
        count == 1
            ? QStringLiteral("1 dispositivo virtual escucha en %1. Subir lo programa.").arg(where)
            : QStringLiteral("%1 dispositivos virtuales escuchan en %2. Subir los programa.").arg(count).arg(where));
}
