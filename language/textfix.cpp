// SPDX-License-Identifier: GPL-3.0-or-later
// One edit that mends a rule line: a part of the line and the text that takes its place.
#include "language/textfix.h"

QString TextFix::applied(QStringView line) const
{
    // Built in one piece: on a line of a megabyte, each partial copy costs as much as the
    // check that follows.
    const QStringView after = line.mid(start + length);
    QString fixed;
    fixed.reserve(start + text.size() + after.size());
    fixed.append(line.data(), start);
    fixed.append(text);
    fixed.append(after.data(), after.size());
    return fixed;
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
