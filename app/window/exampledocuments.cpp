// SPDX-License-Identifier: GPL-3.0-or-later
// The example installations the program carries (examples/*.qcf, compiled in).
#include "app/window/exampledocuments.h"

#include <QDir>
#include <QFile>

namespace {

const QString folder = QStringLiteral(":/ejemplos/");

} // namespace

QStringList ExampleDocuments::names()
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString ExampleDocuments::text(const QString &name)
{
    // A name, never a path into the other resources.
    if (name.contains(QLatin1Char('/')))
        return QString();
    QFile file(folder + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ExampleDocuments::title(const QString &name)
{
    const QString first = text(name).section(QLatin1Char('\n'), 0, 0);
    QString title = first.mid(first.indexOf(QLatin1Char('#')) + 1).section(QLatin1Char(':'), 0, 0).trimmed();
    return title.isEmpty() ? name : title;
}
