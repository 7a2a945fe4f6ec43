// SPDX-License-Identifier: GPL-3.0-or-later
// qcf-reference: makes the manual page qcf(5) and the window's reference from a page of docs/.
#include "docs/tool/htmlwriter.h"
#include "docs/tool/markdownpage.h"
#include "language/nametables.h"
#include "docs/tool/roffwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "qcf-reference: %s\n", qPrintable(message));
    return 1;
}

bool readPage(const QString &path, MarkdownPage *page, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    *page = MarkdownPage::parse(QString::fromUtf8(file.readAll()));
    if (!page->problems.isEmpty()) {
        *error = path + QStringLiteral(": ") + page->problems.join(QStringLiteral("; "));
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// The labels of the page's own language, from its fields.
HtmlWriter::Options pageOptions(const MarkdownPage &page)
{
    HtmlWriter::Options options;
    options.contentsLabel = page.fields.value(QStringLiteral("html-contents"));
    options.indexLabel = page.fields.value(QStringLiteral("html-index"));
    return options;
}

// The window's reference: names insert themselves, example files open.
HtmlWriter::Options windowOptions(const MarkdownPage &page, const QString &examplesDir)
{
    HtmlWriter::Options options = pageOptions(page);
    const QStringList examples = QDir(examplesDir).entryList({QStringLiteral("*.qcf")}, QDir::Files);
    options.linkFor = [examples](const QString &code) {
        if (NameTables::sensorIndex(code) >= 0 || NameTables::actionCode(code) >= 0)
            return QStringLiteral("insertar:") + code;
        if (examples.contains(code))
            return QStringLiteral("ejemplo:") + code;
        return QString();
    };
    options.openFor = [examples](const QString &code) {
        return examples.contains(code) ? QStringLiteral("ejemplo:") + code : QString();
    };
    options.openLabel = QStringLiteral("Abrir como documento nuevo");
    options.intro = QString::fromUtf8("Haga clic en un nombre de sensor o de acción para escribirlo en el "
                                      "editor, donde está el cursor.");
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QStringList modes = {QStringLiteral("man"), QStringLiteral("html"), QStringLiteral("page")};
    if (arguments.size() != 4 || !modes.contains(arguments.at(0)))
        return fail(QStringLiteral("usage: qcf-reference man PAGE.md OUTPUT VERSION | html PAGE.md OUTPUT EXAMPLES_DIR"
                                   " | page PAGE.md OUTPUT -"));
    const QString &source = arguments.at(1);
    MarkdownPage page;
    QString error;
    if (!readPage(source, &page, &error))
        return fail(error);
    // "page" is the web page installed with the package: no links into the window.
    const QString &mode = arguments.at(0);
    const QString text = mode == QLatin1String("man")
                           ? RoffWriter::write(page, QStringLiteral("docs/") + QFileInfo(source).fileName(),
                                               arguments.at(3))
                       : mode == QLatin1String("html") ? HtmlWriter::write(page, windowOptions(page, arguments.at(3)))
                                                       : HtmlWriter::write(page, pageOptions(page));
    if (!writeFile(arguments.at(2), text, &error))
        return fail(error);
    return 0;
}
