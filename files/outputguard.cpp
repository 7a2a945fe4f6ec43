// SPDX-License-Identifier: GPL-3.0-or-later
// Refuses to write an output over the rules it is made from.
#include "files/outputguard.h"

#include "base/filename.h"

#include <sys/stat.h>

namespace {

QString overRules(const QString &input)
{
    return QString::fromUtf8("es el mismo archivo que el documento de reglas «%1», que se perdería").arg(input);
}

} // namespace

bool OutputGuard::sameFile(const QString &a, const QString &b)
{
    // stat() follows every link, in the name and in its folders, to the file itself.
    struct stat first = {};
    struct stat second = {};
    return ::stat(FileName::toBytes(a).constData(), &first) == 0
        && ::stat(FileName::toBytes(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

QString OutputGuard::problem(const QString &output, const QString &input)
{
    if (!sameFile(output, input))
        return QString();
    return overRules(input);
}

QString OutputGuard::problem(int output, const QString &input)
{
    struct stat opened = {};
    struct stat rules = {};
    if (::fstat(output, &opened) != 0 || !S_ISREG(opened.st_mode)
        || ::stat(FileName::toBytes(input).constData(), &rules) != 0)
        return QString();
    if (opened.st_dev != rules.st_dev || opened.st_ino != rules.st_ino)
        return QString();
    return overRules(input);
}
