// SPDX-License-Identifier: GPL-3.0-or-later
// prescale-pictures SIZE OUTDIR FILE...: the toolbar's pictures decoded at SIZE pixels by the
// window's own code, each written to OUTDIR as its pixels lie in memory, for the window to
// take from its resources instead of decoding the 512-pixel files at every start. Runs at
// build time on the machine that runs the program (the bytes are in its byte order).
#include "app/window/toolbarpictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: prescale-pictures SIZE OUTDIR FILE...\n");
        return 2;
    }
    const int size = QByteArray(argv[1]).toInt();
    const QDir outDir(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        const QImage image = ToolbarPictures::decoded(file, size);
        const QString name = QFileInfo(ToolbarPictures::presizedPath(file, size)).fileName();
        QFile out(outDir.filePath(name));
        const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
        if (image.size() != QSize(size, size) || image.bytesPerLine() != size * 4 || !out.open(QIODevice::WriteOnly)
            || out.write(reinterpret_cast<const char *>(image.constBits()), bytes) != bytes || !out.flush()) {
            std::fprintf(stderr, "prescale-pictures: cannot make %s\n", qPrintable(out.fileName()));
            return 1;
        }
        out.close();
        if (out.error() != QFileDevice::NoError) {
            std::fprintf(stderr, "prescale-pictures: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
