// SPDX-License-Identifier: GPL-3.0-or-later
// What the reference's tests share: the pages, their manual pages, the examples, and a page's
// sections read back.
#pragma once

#include "docs/tool/markdownpage.h"
#include "language/routingcheck.h"
#include "language/ruledocument.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

namespace referencetest {

inline const QString sourceDir = QStringLiteral(QUIMBELO_SOURCE_DIR);
inline const QString buildDir = QStringLiteral(QUIMBELO_BUILD_DIR);
// Each page, and the manual page made from it.
inline const QList<QPair<QString, QString>> pages = {{"language.md", "man/en/qcf.5"}, {"lenguaje.md", "man/es/qcf.5"}};

inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing %1>").arg(path);
}

inline QString pageText(const QString &page)
{
    return readText(sourceDir + "/docs/" + page);
}

inline MarkdownPage readPage(const QString &page)
{
    return MarkdownPage::parse(pageText(page));
}

inline QStringList exampleFiles()
{
    return QDir(sourceDir + "/examples").entryList({"*.qcf"}, QDir::Files, QDir::Name);
}

// What qcfc check --warnings writes for a text.
inline QString warningLines(const QString &text)
{
    QStringList lines;
    for (const RoutingCheck::Warning &warning : RuleDocument(text).warnings())
        lines << QString::fromUtf8("aviso: línea %1: %2").arg(warning.line).arg(warning.message());
    return lines.join('\n');
}

// The "## " section of a Markdown text that starts at heading, up to the next "## " or
// tagging comment.
inline QString section(const QString &text, const QString &heading)
{
    const int start = int(text.indexOf("\n" + heading + "\n"));
    if (start < 0)
        return QString();
    static const QRegularExpression next(QStringLiteral("\n(## |<!-- )"));
    const int end = int(text.indexOf(next, start + 1));
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

} // namespace referencetest

using namespace referencetest;
