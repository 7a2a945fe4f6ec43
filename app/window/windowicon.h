// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon, the sketch of icon.jpg at the sizes the window system holds.
#pragma once

#include <QIcon>
#include <QImage>
#include <QVector>

class QString;

class WindowIcon
{
public:
    // The icon from the build's decoding of icon.jpg, or decoded now if the build made none.
    static QIcon icon();
    // The JPEG decoded at 64 pixels (the decoder scales while decoding) and that made 32.
    static QVector<QImage> decoded(const QString &file);
    // Where the build stores the image of `size` pixels.
    static QString presizedPath(int size);
    static const QVector<int> &sizes();
};
