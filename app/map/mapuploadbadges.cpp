// SPDX-License-Identifier: GPL-3.0-or-later
// The upload drawn over the device map: each device's state on its box, and a retry offered
// when a device that was not programmed is clicked.
#include "app/map/mapuploadbadges.h"

#include "app/map/mapview.h"

#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

const double pillHeight = 15;

// The states in the map's colours: programming, and sent to a real device (which answers
// nothing), in the IDs' blue; programmed, which only a virtual device can tell, in green;
// failures, and a virtual device that did not take its program whole, in the errors' red;
// cancelled in amber, waiting in the dimmed text colour. Each has a light and a dark
// variant, chosen after the view's palette like the rest of the map.
struct BadgeColours
{
    explicit BadgeColours(const QPalette &palette)
    {
        const bool dark = palette.color(QPalette::Base).lightness() < 128;
        const auto pick = [dark](const char *light, const char *darkColour) {
            return QColor(QLatin1String(dark ? darkColour : light));
        };
        background = palette.color(QPalette::Base);
        waiting = palette.color(QPalette::Text);
        waiting.setAlphaF(0.55);
        programming = pick("#1a4f9c", "#82b1ff");
        programmed = pick("#1a7f37", "#56d364");
        failed = pick("#d00000", "#ff6e6e");
        notReached = pick("#8a5a00", "#ffc94f");
        track = programming;
        track.setAlphaF(dark ? 0.4 : 0.3);
    }

    QColor of(const DeviceUploadState &state) const
    {
        switch (state.kind) {
        case DeviceState::Waiting:
            return waiting;
        case DeviceState::Programming:
            return programming;
        case DeviceState::Programmed:
            if (state.received.isEmpty())
                return programming;
            return state.programmed() ? programmed : failed;
        case DeviceState::Failed:
        case DeviceState::InvalidAddress:
            return failed;
        case DeviceState::NotReached:
            return notReached;
        }
        return waiting;
    }

    QColor background;
    QColor waiting;
    QColor programming;
    QColor programmed;
    QColor failed;
    QColor notReached;
    QColor track;
};

// What a label says of a state: its words, or for a label with no room for them one sign,
// the colour and the tooltip telling the rest.
QString badgeText(const DeviceUploadState &state, bool sign = false)
{
    const auto pick = [sign](const char *words, const char *signText) {
        return QString::fromUtf8(sign ? signText : words);
    };
    switch (state.kind) {
    case DeviceState::Waiting:
        return pick("en espera", "…");
    case DeviceState::Programming:
        return QStringLiteral("%1/%2").arg(state.sent).arg(state.total);
    case DeviceState::Programmed:
        // The upload's arrow for sent; the check mark only for what a device received.
        if (!sign)
            return state.doneWord();
        if (state.received.isEmpty())
            return QString::fromUtf8("↑");
        if (state.differs())
            return QString::fromUtf8("≠");
        return QString::fromUtf8(state.programmed() ? "✓" : "✗");
    case DeviceState::Failed:
        return pick("falló", "✗");
    case DeviceState::InvalidAddress:
        return pick("no válida", "!");
    case DeviceState::NotReached:
        return pick("no alcanzado", "–");
    }
    return QString();
}

// One device's state, over its box: a frame in the state's colour, a thin bar of the
// messages sent while it is being programmed, and a label across the box's lower edge.
class Badge : public QGraphicsObject
{
public:
    Badge(int id, const QRectF &box, double room, const QString &boxTip, MapUploadBadges *owner, MapView *view)
        : m_id(id), m_box(box), m_room(room), m_boxTip(boxTip), m_owner(owner), m_view(view), m_colours(view->palette())
    {
        m_font = view->font();
        m_font.setPixelSize(10);
        m_font.setBold(true);
        setAcceptHoverEvents(true);
        setZValue(2);
    }

    void setState(const DeviceUploadState &state, const QString &outcome)
    {
        m_state = state;
        m_outcome = outcome;
        m_text = badgeText(state);
        m_shown = m_text;
        QRectF pill = pillFor(m_shown);
        if (pill.width() > m_room) {
            m_shown = badgeText(state, true);
            pill = pillFor(m_shown);
        }
        if (pill != m_pill) {
            prepareGeometryChange();
            m_pill = pill;
        }
        QString tip = QStringLiteral("Subida: ") + outcome;
        if (state.differs())
            tip += QStringLiteral("\nDifiere del texto:\n") + state.differences.join(QLatin1Char('\n'));
        if (offersRetry())
            tip += QStringLiteral("\nPulse para reintentarlo.");
        if (!m_boxTip.isEmpty())
            tip += QStringLiteral("\n\n") + m_boxTip;
        setToolTip(tip);
        if (offersRetry() != hasCursor()) {
            if (offersRetry())
                setCursor(Qt::PointingHandCursor);
            else
                unsetCursor();
        }
        update();
    }
    void retryChanged() { setState(m_state, m_outcome); }
    QString text() const { return m_text; }
    QString shownText() const { return m_shown; }
    QRectF pill() const { return m_pill; }

    QRectF boundingRect() const override { return m_box.adjusted(-2, -2, 2, 2) | m_pill.adjusted(-1, -1, 1, 1); }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(m_box);
        path.addRect(m_pill);
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QColor colour = m_colours.of(m_state);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen frame(colour, m_state.kind == DeviceState::Waiting ? 1.4 : 2.4);
        if (m_state.kind == DeviceState::Waiting || m_state.kind == DeviceState::NotReached)
            frame.setDashPattern({3, 2});
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(m_box.adjusted(0.4, 0.4, -0.4, -0.4), 7, 7);
        if (m_state.kind == DeviceState::Programming)
            paintProgress(*painter, colour);
        else
            paintLabel(*painter, colour);
        painter->restore();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The box under the badge goes on answering the click (its rule line is selected);
        // a device left unprogrammed also offers to be programmed again, once it has.
        if (offersRetry() && event->button() == Qt::LeftButton) {
            const QPoint where = event->screenPos();
            QPointer<MapUploadBadges> owner = m_owner;
            QPointer<MapView> view = m_view;
            const int id = m_id;
            QTimer::singleShot(0, owner, [owner, view, id, where] {
                if (owner && view && owner->retryEnabled())
                    offerRetry(owner, view, id, where);
            });
        }
        event->ignore();
    }

private:
    static void offerRetry(MapUploadBadges *owner, MapView *view, int id, const QPoint &where)
    {
        auto *menu = new QMenu(view);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("Reintentar el dispositivo %1").arg(id), owner,
                        [owner, id] { emit owner->retryRequested(id); });
        // Shown, not executed: the window goes on while the menu is open.
        menu->popup(where);
    }

    bool offersRetry() const { return m_state.retryable() && m_owner && m_owner->retryEnabled(); }

    // Just below the box, leaving its ID and address in sight; while the device is being
    // programmed it is a bar across the box's width.
    QRectF pillFor(const QString &text) const
    {
        double width = QFontMetricsF(m_font).horizontalAdvance(text) + 10;
        if (m_state.kind == DeviceState::Programming)
            width = qMax(width, m_box.width() - 6);
        return QRectF(m_box.center().x() - width / 2, m_box.bottom() + 1, width, pillHeight);
    }

    // The messages sent fill the bar; the words stay in the state's colour over both parts.
    void paintProgress(QPainter &painter, const QColor &colour) const
    {
        const double radius = pillHeight / 2;
        painter.setPen(QPen(colour, 1));
        painter.setBrush(m_colours.background);
        painter.drawRoundedRect(m_pill, radius, radius);
        QPainterPath inside;
        inside.addRoundedRect(m_pill, radius, radius);
        QRectF done = m_pill;
        done.setWidth(m_pill.width() * m_state.sent / qMax(1, m_state.total));
        painter.save();
        painter.setClipPath(inside);
        painter.fillRect(done, m_colours.track);
        painter.restore();
        painter.setFont(m_font);
        painter.drawText(m_pill, Qt::AlignCenter, m_shown);
    }

    // Filled in the state's colour with the background's colour for the words, so that it
    // reads on a light and a dark map alike; waiting is only outlined, to stay quiet.
    void paintLabel(QPainter &painter, const QColor &colour) const
    {
        const bool quiet = m_state.kind == DeviceState::Waiting;
        painter.setPen(quiet ? QPen(colour, 1) : QPen(Qt::NoPen));
        painter.setBrush(quiet ? m_colours.background : colour);
        painter.drawRoundedRect(m_pill, pillHeight / 2, pillHeight / 2);
        painter.setFont(m_font);
        painter.setPen(quiet ? colour : m_colours.background);
        painter.drawText(m_pill, Qt::AlignCenter, m_shown);
    }

    int m_id;
    QRectF m_box;
    double m_room; // the widest label that keeps clear of the labels beside
    QString m_boxTip;
    QPointer<MapUploadBadges> m_owner;
    MapView *m_view;
    BadgeColours m_colours;
    QFont m_font;
    DeviceUploadState m_state;
    QString m_outcome;
    QString m_text;
    QString m_shown;
    QRectF m_pill;
};

} // namespace

MapUploadBadges::MapUploadBadges(MapView *view) : QObject(view), m_view(view) {}

MapUploadBadges::~MapUploadBadges()
{
    removeAll();
}

void MapUploadBadges::setState(int id, const DeviceUploadState &state, const QString &outcome)
{
    m_states[id] = {state, outcome};
    show(id);
}

void MapUploadBadges::clear()
{
    m_states.clear();
    removeAll();
}

void MapUploadBadges::setRetryEnabled(bool enabled)
{
    if (enabled == m_retryEnabled)
        return;
    m_retryEnabled = enabled;
    for (const auto &[id, badge] : m_badges) {
        if (badge)
            static_cast<Badge *>(badge.data())->retryChanged();
    }
}

void MapUploadBadges::place()
{
    m_placing = false;
    removeAll();
    for (const auto &[id, state] : m_states)
        show(id);
}

void MapUploadBadges::show(int id)
{
    const auto state = m_states.find(id);
    if (state == m_states.end())
        return;
    QPointer<QGraphicsObject> &kept = m_badges[id];
    if (!kept) {
        const QRectF box = m_view->deviceRect(id);
        if (box.isNull())
            return;
        // The box's own tooltip (address, records) is kept below the state's.
        QString boxTip;
        for (QGraphicsItem *item : m_view->scene()->items(box.center())) {
            if (!item->toolTip().isEmpty()) {
                boxTip = item->toolTip();
                break;
            }
        }
        auto *badge = new Badge(id, box, labelRoom(box), boxTip, this, m_view);
        m_view->scene()->addItem(badge);
        // Gone with the scene's items when the map is rebuilt: placed again on the new one.
        connect(badge, &QObject::destroyed, this, &MapUploadBadges::placeSoon);
        kept = badge;
    }
    static_cast<Badge *>(kept.data())->setState(state->second.state, state->second.outcome);
}

// A label may reach half-way to the boxes on its row, whose own labels take the other half.
double MapUploadBadges::labelRoom(const QRectF &box) const
{
    double left = -1e9;
    double right = 1e9;
    for (const QRectF &other : m_view->layout().nodes) {
        const bool sameRow = other.top() < box.bottom() + pillHeight + 2 && other.bottom() > box.top();
        if (!sameRow || other == box)
            continue;
        if (other.right() <= box.left())
            left = qMax(left, (other.right() + box.left()) / 2);
        else if (other.left() >= box.right())
            right = qMin(right, (box.right() + other.left()) / 2);
    }
    return 2 * qMin(box.center().x() - left, right - box.center().x());
}

void MapUploadBadges::removeAll()
{
    for (auto &[id, badge] : m_badges) {
        if (!badge)
            continue;
        disconnect(badge, nullptr, this, nullptr);
        delete badge.data();
    }
    m_badges.clear();
}

void MapUploadBadges::placeSoon()
{
    if (m_placing)
        return;
    m_placing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Placed meanwhile, when the new map was shown.
            if (m_placing)
                place();
        },
        Qt::QueuedConnection);
}

QString MapUploadBadges::text(int id) const
{
    const auto found = m_badges.find(id);
    return found == m_badges.end() || !found->second ? QString() : static_cast<Badge *>(found->second.data())->text();
}

QString MapUploadBadges::shownText(int id) const
{
    const auto found = m_badges.find(id);
    return found == m_badges.end() || !found->second ? QString()
                                                     : static_cast<Badge *>(found->second.data())->shownText();
}

QRectF MapUploadBadges::labelRect(int id) const
{
    const auto found = m_badges.find(id);
    return found == m_badges.end() || !found->second ? QRectF() : static_cast<Badge *>(found->second.data())->pill();
}

QString MapUploadBadges::toolTip(int id) const
{
    const auto found = m_badges.find(id);
    return found == m_badges.end() || !found->second ? QString() : found->second->toolTip();
}
