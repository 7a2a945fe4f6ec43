// SPDX-License-Identifier: GPL-3.0-or-later
// An image decoded by the build and stored as its pixels lie in memory, for the window to
// take at start instead of decoding its file.
#pragma once

#include <QImage>

class QIODevice;
class QString;

class PresizedImage
{
public:
    // Writes the image: its width, height, format and bytes per line as 32-bit integers in
    // this machine's byte order, then its rows. False when the device took less.
    static bool write(QIODevice *device, const QImage &image);
    // The image stored at path, or a null image when there is none or it is cut short.
    static QImage read(const QString &path);
};
