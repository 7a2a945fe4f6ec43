// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's two pictures, "Verificar"'s check mark and "Subir"'s arrow: taken pre-sized
// from the build, or decoded beside the window's building, drawn in the palette's text colour.
#include "app/window/toolbarpictures.h"

#include "app/window/presizedimage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

// The black pictogram drawn in colour; picture is at twice the size shown.
QIcon tintedIcon(const QImage &picture, const QColor &colour)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image = scale == 2 ? picture
                                  : picture.scaled(picture.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

ToolbarPictures::ToolbarPictures(int size)
{
    const int pictureSize = 2 * size;
    m_pictures = presized(pictureSize);
    if (!m_pictures.isEmpty())
        return;
    m_decoding = std::async(std::launch::async, [pictureSize] {
        QVector<QImage> pictures;
        for (const QString &file : files())
            pictures.append(decoded(file, pictureSize));
        return pictures;
    });
}

QVector<QIcon> ToolbarPictures::inInk(const QColor &ink)
{
    if (m_decoding.valid())
        m_pictures = m_decoding.get();
    return {tintedIcon(m_pictures.at(0), ink), tintedIcon(m_pictures.at(1), ink)};
}

QStringList ToolbarPictures::files()
{
    return {QStringLiteral(":/img/check_icon.png"), QStringLiteral(":/img/arrow_icon.png")};
}

QImage ToolbarPictures::decoded(const QString &file, int size)
{
    // The format named: the reader need not guess it from the file's first bytes. (Qt may
    // still load its image plugins for the reading; at start the build's pictures are used.)
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setScaledSize(QSize(size, size));
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString ToolbarPictures::presizedPath(const QString &file, int size)
{
    return QStringLiteral(":/presized/%1-%2.image").arg(QFileInfo(file).completeBaseName()).arg(size);
}

QVector<QImage> ToolbarPictures::presized(int size)
{
    QVector<QImage> pictures;
    for (const QString &file : files()) {
        const QImage picture = PresizedImage::read(presizedPath(file, size));
        if (picture.size() != QSize(size, size) || picture.format() != QImage::Format_ARGB32_Premultiplied)
            return {};
        pictures.append(picture);
    }
    return pictures;
}
