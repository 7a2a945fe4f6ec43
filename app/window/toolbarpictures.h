// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's two pictures, "Verificar"'s check mark and "Subir"'s arrow: decoded beside
// the window's building, drawn in the palette's text colour.
#pragma once

#include <QIcon>
#include <QImage>
#include <QVector>

#include <future>

class QColor;

class ToolbarPictures
{
public:
    // Starts decoding at twice `size`, for screens that scale by two, on another thread:
    // decoding the two 512-pixel images is a third of the window's own start, and images,
    // unlike pixmaps, may be made there.
    explicit ToolbarPictures(int size);

    // The check mark and the arrow in ink, so that they stay legible on a dark theme. The
    // first call waits for the decoding.
    QVector<QIcon> inInk(const QColor &ink);

private:
    std::future<QVector<QImage>> m_decoding;
    QVector<QImage> m_pictures;
};
