// SPDX-License-Identifier: GPL-3.0-or-later
// One of the style's standard icons, asked of the style the first time it is drawn or
// measured, and from then on that very icon.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

class LazyStandardIcon : public QIconEngine
{
public:
    // `option` is copied: a plain option (no subclass) or none.
    LazyStandardIcon(const QStyle *style, QStyle::StandardPixmap which, const QStyleOption *option,
                     const QWidget *widget);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QString iconName() const override;
    void virtual_hook(int id, void *data) override;

private:
    QIcon &icon() const;

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_hasOption;
    QStyleOption m_option;
    QPointer<const QWidget> m_widget;
    mutable QIcon m_icon;
    mutable bool m_asked = false;
};
