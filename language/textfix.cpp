// SPDX-License-Identifier: GPL-3.0-or-later
// One edit that mends a rule line: a part of the line and the text that takes its place.
#include "language/textfix.h"

QString TextFix::applied(QStringView line) const
{
    return line.left(start).toString() + text + line.mid(start + length).toString();
}

QString TextFix::title() const
{
    return QStringLiteral("Corregir: ") + label;
}

TextFix TextFix::between(QStringView line, QStringView mended, const QString &label)
{
    int head = 0;
    while (head < line.size() && head < mended.size() && line[head] == mended[head])
        ++head;
    int tail = 0;
    while (tail < line.size() - head && tail < mended.size() - head
           && line[line.size() - 1 - tail] == mended[mended.size() - 1 - tail])
        ++tail;
    return {head, int(line.size()) - head - tail, mended.mid(head, mended.size() - head - tail).toString(), label};
}
