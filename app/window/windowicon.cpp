// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window icon, the sketch of icon.jpg at the sizes the window system holds.
//
// Handing the window system the whole 446-pixel image costs more than the rest of the start
// together, so it gets 64 and 32 pixels. Decoding the JPEG at start loads and runs libjpeg
// for the icon alone, 0.4 MiB of the window's memory: the build decodes it with this very
// function (prescale-pictures) and the window takes the pixels from its resources.
#include "app/window/windowicon.h"

#include "app/window/presizedimage.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon WindowIcon::icon()
{
    QVector<QImage> images;
    for (int size : sizes()) {
        const QImage image = PresizedImage::read(presizedPath(size));
        if (image.size() != QSize(size, size))
            break;
        images.append(image);
    }
    if (images.size() != sizes().size())
        images = decoded(QStringLiteral(":/img/icon.jpg"));
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QVector<QImage> WindowIcon::decoded(const QString &file)
{
    // The format named: the reader need not guess it from the file's first bytes.
    QImageReader reader(file, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(QSize(64, 64));
    const QImage image = reader.read();
    return {image, image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
}

QString WindowIcon::presizedPath(int size)
{
    return QStringLiteral(":/presized/icon-%1.image").arg(size);
}

const QVector<int> &WindowIcon::sizes()
{
    static const QVector<int> sizes = {64, 32};
    return sizes;
}
