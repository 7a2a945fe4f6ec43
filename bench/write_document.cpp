// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmarks' generated rule document of a given number of lines to a file.
#include "benchdocument.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_document LINES FILE\n");
        return 2;
    }
    const QByteArray bytes = document(QByteArray(argv[1]).toInt()).toUtf8();
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "write_document: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
