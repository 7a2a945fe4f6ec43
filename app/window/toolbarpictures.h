// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's two pictures, "Verificar"'s check mark and "Subir"'s arrow: taken pre-sized
// from the build, or decoded beside the window's building, drawn in the palette's text colour.
#pragma once

#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QVector>

#include <future>

class QColor;

class ToolbarPictures
{
public:
    // The pictures at twice `size`, for screens that scale by two. The build decodes them
    // at the size the default style shows; at any other size they are decoded on another
    // thread: decoding the two 512-pixel images is a third of the window's own start, and
    // images, unlike pixmaps, may be made there.
    explicit ToolbarPictures(int size);

    // The check mark and the arrow in ink, so that they stay legible on a dark theme. The
    // first call waits for the decoding.
    QVector<QIcon> inInk(const QColor &ink);

    // The pictures' files, in the toolbar's order.
    static QStringList files();
    // One picture decoded at `size` pixels square, as the toolbar draws it: the build's
    // pre-sized pictures are made by this function too.
    static QImage decoded(const QString &file, int size);
    // The build's pictures at `size`, or none when the build made none of that size.
    static QVector<QImage> presized(int size);
    // The resource path of a picture pre-sized by the build.
    static QString presizedPath(const QString &file, int size);

private:
    std::future<QVector<QImage>> m_decoding;
    QVector<QImage> m_pictures;
};
