// SPDX-License-Identifier: GPL-3.0-or-later
// "qcfc explain": the reference's entry for an error's or a warning's code, or for a message
// pasted from the console.
#include "cli/explaincommand.h"

#include "base/quotedvalue.h"
#include "cli/commandline.h"
#include "docs/tool/referenceentries.h"
#include "language/faulttable.h"
#include "language/ruleline.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>

// Outside any namespace, as the resource's own function is.
static void loadPages()
{
    Q_INIT_RESOURCE(pages);
}

namespace {

MarkdownPage referencePage(const QString &language)
{
    loadPages();
    QFile file(language == QLatin1String("en") ? QStringLiteral(":/referencia/language.md")
                                               : QStringLiteral(":/referencia/lenguaje.md"));
    return file.open(QIODevice::ReadOnly) ? MarkdownPage::parse(QString::fromUtf8(file.readAll())) : MarkdownPage();
}

// One message has several causes ("ID de recepción debe ser un número" has three): the
// line the console quotes, read again, says which.
QVector<const ReferenceEntries::Entry *> causeOfQuotedLine(const QVector<const ReferenceEntries::Entry *> &entries,
                                                           const QString &pasted)
{
    static const QRegularExpression quoted(QStringLiteral("\"(.*)\"\\s*$"));
    const QRegularExpressionMatch line = quoted.match(pasted);
    if (entries.size() < 2 || !line.hasMatch())
        return entries;
    const QString code = QString::fromLatin1(FaultTable::code(RuleLine::read(line.captured(1)).fault.kind));
    for (const ReferenceEntries::Entry *entry : entries) {
        if (entry->code == code)
            return {entry};
    }
    return entries;
}

} // namespace

int ExplainCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString::fromUtf8("Muestra la entrada de la referencia para el código de un error o de un aviso, o para un "
                          "mensaje copiado de la consola."));
    CommandLine::addHelp(parser);
    const QCommandLineOption language(QStringLiteral("lang"),
                                      QString::fromUtf8("El idioma de la entrada: es (el de omisión) o en."),
                                      QStringLiteral("IDIOMA"), QStringLiteral("es"));
    parser.addOption(language);
    parser.addPositionalArgument(QStringLiteral("explain"), QStringLiteral("La orden."));
    parser.addPositionalArgument(QString::fromUtf8("CÓDIGO|MENSAJE"),
                                 QString::fromUtf8(
                                     "Un código como action-name, o un mensaje como "
                                     "\"Error: la acción no es válida. En la línea 3 \"7<-t1:5@Vox\"\"."));
    if (!parser.parse(arguments))
        return CommandLine::fail(CommandLine::parseError(parser));
    if (parser.isSet(QStringLiteral("help")))
        return CommandLine::print(parser.helpText()) ? CommandLine::success : CommandLine::usageError;
    const QString lang = parser.value(language);
    if (lang != QLatin1String("es") && lang != QLatin1String("en"))
        return CommandLine::fail(QStringLiteral("idioma desconocido: %1 (es o en)").arg(QuotedValue::cut(lang)));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || positional.at(1).trimmed().isEmpty())
        return CommandLine::fail(positional.size() > 2 ? QString::fromUtf8(
                                     "se espera un solo código o mensaje; ponga el mensaje entre comillas")
                                                       : QString::fromUtf8("falta el código o el mensaje"));

    const QString asked = positional.at(1);
    const MarkdownPage page = referencePage(lang);
    const ReferenceEntries entries(page);
    QVector<const ReferenceEntries::Entry *> found;
    if (const ReferenceEntries::Entry *entry = entries.byCode(asked))
        found = {entry};
    else
        found = causeOfQuotedLine(entries.byMessage(asked), asked);
    if (found.isEmpty()) {
        CommandLine::warn(QString::fromUtf8("qcfc: ninguna entrada de la referencia para «%1»; los códigos están en "
                                            "ERRORES, en qcf(5)")
                              .arg(QuotedValue::cut(asked)));
        return CommandLine::ruleError;
    }
    QString text;
    for (const ReferenceEntries::Entry *entry : found)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + entries.plainText(*entry);
    CommandLine::print(text);
    return CommandLine::success;
}
