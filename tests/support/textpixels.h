// SPDX-License-Identifier: GPL-3.0-or-later
// Laying a paragraph out as the editor does, and telling two pictures apart pixel by pixel.
#pragma once

#include <QImage>
#include <QTextLayout>

namespace TextPixels {

// Lines of the given width, set below one another from x = 4, the document's margin.
inline void layOut(QTextLayout &layout, qreal width)
{
    layout.beginLayout();
    for (qreal y = 0;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(4, y));
        y += line.height();
    }
    layout.endLayout();
}

// A white picture with room for the laid-out paragraph and a margin round it.
inline QImage canvasFor(const QTextLayout &layout, qreal width)
{
    QImage image(int(width) + 60, int(layout.boundingRect().height()) + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

} // namespace TextPixels
