// SPDX-License-Identifier: GPL-3.0-or-later
// An image decoded by the build and stored as its pixels lie in memory, for the window to
// take at start instead of decoding its file. The build runs on the machine that runs the
// program, so the byte order is the program's.
#include "app/window/presizedimage.h"

#include <QFile>

#include <array>
#include <cstring>

namespace {

using Header = std::array<qint32, 4>; // width, height, format, bytes per line

} // namespace

bool PresizedImage::write(QIODevice *device, const QImage &image)
{
    const Header header = {image.width(), image.height(), qint32(image.format()), qint32(image.bytesPerLine())};
    const qint64 pixels = qint64(image.bytesPerLine()) * image.height();
    return device->write(reinterpret_cast<const char *>(header.data()), sizeof header) == qint64(sizeof header)
        && device->write(reinterpret_cast<const char *>(image.constBits()), pixels) == pixels;
}

// The resource system inflates the bytes if it packed them.
QImage PresizedImage::read(const QString &path)
{
    QFile stored(path);
    if (!stored.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = stored.readAll();
    Header header;
    if (bytes.size() < int(sizeof header))
        return QImage();
    std::memcpy(header.data(), bytes.constData(), sizeof header);
    const auto [width, height, format, bytesPerLine] = header;
    const bool known = format > QImage::Format_Invalid && format < QImage::NImageFormats;
    if (!known || width <= 0 || height <= 0 || bytesPerLine <= 0
        || bytes.size() - qint64(sizeof header) != qint64(bytesPerLine) * height)
        return QImage();
    const QImage onBytes(reinterpret_cast<const uchar *>(bytes.constData()) + sizeof header, width, height,
                         bytesPerLine, QImage::Format(format));
    return onBytes.copy();
}
