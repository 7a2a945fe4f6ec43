// SPDX-License-Identifier: GPL-3.0-or-later
// prescale-pictures OUTDIR SIZE FILE...: the toolbar's pictures decoded at SIZE pixels by the
// window's own code; prescale-pictures OUTDIR icon FILE: the window icon decoded from the
// JPEG FILE likewise. Each image goes to OUTDIR as a PresizedImage, for the window to take
// from its resources instead of decoding the files at every start.
#include "app/window/presizedimage.h"
#include "app/window/toolbarpictures.h"
#include "app/window/windowicon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool store(const QImage &image, const QString &path)
{
    QFile out(path);
    if (image.isNull() || !out.open(QIODevice::WriteOnly) || !PresizedImage::write(&out, image) || !out.flush()) {
        std::fprintf(stderr, "prescale-pictures: cannot make %s\n", qPrintable(path));
        return false;
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "prescale-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: prescale-pictures OUTDIR SIZE FILE... | OUTDIR icon FILE\n");
        return 2;
    }
    const QDir outDir(QString::fromLocal8Bit(argv[1]));
    const QByteArray what(argv[2]);
    if (what == "icon") {
        const QVector<QImage> images = WindowIcon::decoded(QString::fromLocal8Bit(argv[3]));
        for (int i = 0; i < images.size(); ++i) {
            const QString name = QFileInfo(WindowIcon::presizedPath(WindowIcon::sizes().at(i))).fileName();
            if (!store(images.at(i), outDir.filePath(name)))
                return 1;
        }
        return 0;
    }
    const int size = what.toInt();
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        const QString name = QFileInfo(ToolbarPictures::presizedPath(file, size)).fileName();
        if (!store(ToolbarPictures::decoded(file, size), outDir.filePath(name)))
            return 1;
    }
    return 0;
}
