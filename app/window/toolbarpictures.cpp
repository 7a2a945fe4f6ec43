// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's two pictures, "Verificar"'s check mark and "Subir"'s arrow: decoded beside
// the window's building, drawn in the palette's text colour.
#include "app/window/toolbarpictures.h"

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
    m_decoding = std::async(std::launch::async, [pictureSize] {
        QVector<QImage> pictures;
        for (const char *path : {":/img/check_icon.png", ":/img/arrow_icon.png"}) {
            QImageReader reader(QString::fromLatin1(path));
            reader.setScaledSize(QSize(pictureSize, pictureSize));
            pictures.append(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        return pictures;
    });
}

QVector<QIcon> ToolbarPictures::inInk(const QColor &ink)
{
    if (m_decoding.valid())
        m_pictures = m_decoding.get();
    return {tintedIcon(m_pictures.at(0), ink), tintedIcon(m_pictures.at(1), ink)};
}
