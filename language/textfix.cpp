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
