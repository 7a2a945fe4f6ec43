// SPDX-License-Identifier: GPL-3.0-or-later
// One of the style's standard icons, asked of the style the first time it is drawn or
// measured, and from then on that very icon.
#include "app/window/lazystandardicon.h"

#include <QCoreApplication>
#include <QPainter>

LazyStandardIcon::LazyStandardIcon(const QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option,
                                   const QWidget *widget)
    : m_style(style), m_which(which), m_hasOption(option != nullptr), m_option(option ? *option : QStyleOption()),
      m_widget(widget)
{}

QIcon &LazyStandardIcon::icon() const
{
    if (!m_asked) {
        m_asked = true;
        if (m_style)
            m_icon = m_style->standardIcon(m_which, m_hasOption ? &m_option : nullptr, m_widget);
    }
    return m_icon;
}

// As Qt's own engines paint: the pixmap for the rectangle, drawn into it. (QIcon::paint has
// already fitted the rectangle to the icon; handing it to QIcon::paint again would fit it
// once more, a pixel narrower for some sizes.)
void LazyStandardIcon::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps)
                          ? painter->device()->devicePixelRatioF()
                          : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
}

QSize LazyStandardIcon::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap LazyStandardIcon::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, mode, state);
}

void LazyStandardIcon::addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state)
{
    icon().addPixmap(pixmap, mode, state);
}

void LazyStandardIcon::addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    icon().addFile(fileName, size, mode, state);
}

QString LazyStandardIcon::key() const
{
    return QStringLiteral("LazyStandardIcon");
}

QIconEngine *LazyStandardIcon::clone() const
{
    auto *copy = new LazyStandardIcon(m_style, m_which, m_hasOption ? &m_option : nullptr, m_widget);
    copy->m_icon = m_icon;
    copy->m_asked = m_asked;
    return copy;
}

QList<QSize> LazyStandardIcon::availableSizes(QIcon::Mode mode, QIcon::State state) const
{
    return icon().availableSizes(mode, state);
}

QString LazyStandardIcon::iconName() const
{
    return icon().name();
}

void LazyStandardIcon::virtual_hook(int id, void *data)
{
    if (id == QIconEngine::IsNullHook) {
        *static_cast<bool *>(data) = icon().isNull();
        return;
    }
    QIconEngine::virtual_hook(id, data);
}
