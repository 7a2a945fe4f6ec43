// SPDX-License-Identifier: GPL-3.0-or-later
// The edge between the language server protocol and the language services: positions both
// ways, and the services' answers as the protocol's JSON.
#include "cli/lsp/lspconvert.h"

#include "base/decimal.h"
#include "base/jsonstring.h"
#include "language/nametables.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// The protocol's kinds of symbols and of completion items.
const int symbolNamespace = 3;
const int symbolFunction = 12;
const int symbolEvent = 24;
const int completionFunction = 3;
const int completionField = 5;
const int completionValue = 12;

bool toUnsigned(const QJsonValue &value, int *number)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d < 0 || d != std::floor(d))
        return false;
    *number = d > 2147483647.0 ? 2147483647 : int(d);
    return true;
}

QString deviceName(int device)
{
    return QStringLiteral("Dispositivo %1").arg(device);
}

QJsonObject item(const QString &word, int kind, const QString &detail, int order, const TextRange &range)
{
    return QJsonObject{{QStringLiteral("label"), word},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("detail"), detail},
                       {QStringLiteral("sortText"), QStringLiteral("%1").arg(order, 4, 10, QLatin1Char('0'))},
                       {QStringLiteral("textEdit"), QJsonObject{{QStringLiteral("range"), LspConvert::fromRange(range)},
                                                                {QStringLiteral("newText"), word}}}};
}

} // namespace

bool LspConvert::toPosition(const QJsonValue &value, const RuleDocument &document, TextPosition *position)
{
    const QJsonObject object = value.toObject();
    int line = 0;
    int character = 0;
    if (!toUnsigned(object.value(QStringLiteral("line")), &line)
        || !toUnsigned(object.value(QStringLiteral("character")), &character))
        return false;
    // UTF-16 code units on both sides: the character is the column.
    *position = document.clamp({line, character});
    const QString text = document.blockText(position->block);
    if (position->column > 0 && position->column < text.size() && text[position->column].isLowSurrogate()
        && text[position->column - 1].isHighSurrogate())
        --position->column;
    return true;
}

bool LspConvert::toRange(const QJsonValue &value, const RuleDocument &document, TextRange *range)
{
    const QJsonObject object = value.toObject();
    return toPosition(object.value(QStringLiteral("start")), document, &range->start)
        && toPosition(object.value(QStringLiteral("end")), document, &range->end);
}

QJsonObject LspConvert::fromPosition(const TextPosition &position)
{
    return QJsonObject{{QStringLiteral("line"), position.block}, {QStringLiteral("character"), position.column}};
}

QJsonObject LspConvert::fromRange(const TextRange &range)
{
    return QJsonObject{{QStringLiteral("start"), fromPosition(range.start)},
                       {QStringLiteral("end"), fromPosition(range.end)}};
}

void LspConvert::appendDiagnostics(QByteArray &out, const QVector<Diagnostic> &diagnostics,
                                   const QByteArray &referencePage)
{
    const auto position = [&out](const TextPosition &at) {
        out += "{\"line\":";
        Decimal::append(out, at.block);
        out += ",\"character\":";
        Decimal::append(out, at.column);
        out += '}';
    };
    out += '[';
    for (const Diagnostic &diagnostic : diagnostics) {
        if (out.back() != '[')
            out += ',';
        out += "{\"range\":{\"start\":";
        position(diagnostic.range.start);
        out += ",\"end\":";
        position(diagnostic.range.end);
        out += diagnostic.severity == Diagnostic::Severity::Error ? "},\"severity\":1" : "},\"severity\":2";
        // A code is a short ASCII name with nothing to escape.
        out += ",\"code\":\"";
        out += diagnostic.code;
        out += '"';
        if (!referencePage.isEmpty()) {
            out += ",\"codeDescription\":{\"href\":";
            JsonString::append(out, QString::fromLatin1(referencePage + '#' + diagnostic.code));
            out += '}';
        }
        out += ",\"source\":\"qcfc\",\"message\":";
        JsonString::append(out, diagnostic.text(Diagnostic::Heading::Plain));
        out += '}';
    }
    out += ']';
}

QJsonArray LspConvert::codeActions(const QString &uri, const QVector<Diagnostic> &diagnostics,
                                   const QByteArray &referencePage)
{
    QJsonArray actions;
    for (const Diagnostic &diagnostic : diagnostics) {
        if (diagnostic.fixes.isEmpty())
            continue;
        // The diagnostic exactly as it was published, so that the client ties the two.
        QByteArray published;
        appendDiagnostics(published, {diagnostic}, referencePage);
        const QJsonArray mended = QJsonDocument::fromJson(published).array();
        for (const TextFix &fix : diagnostic.fixes) {
            const int block = diagnostic.range.start.block;
            const QJsonObject edit{{QStringLiteral("range"),
                                    fromRange({{block, fix.start}, {block, fix.start + fix.length}})},
                                   {QStringLiteral("newText"), fix.text}};
            actions.append(QJsonObject{{QStringLiteral("title"), fix.title()},
                                       {QStringLiteral("kind"), QStringLiteral("quickfix")},
                                       {QStringLiteral("diagnostics"), mended},
                                       {QStringLiteral("isPreferred"), diagnostic.fixes.size() == 1},
                                       {QStringLiteral("edit"), QJsonObject{{QStringLiteral("changes"),
                                                                             QJsonObject{{uri, QJsonArray{edit}}}}}}});
        }
    }
    return actions;
}

QJsonValue LspConvert::hover(const Hover &hover)
{
    if (hover.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("contents"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("plaintext")},
                                                                {QStringLiteral("value"), hover.text()}}},
                       {QStringLiteral("range"), fromRange(hover.range)}};
}

QJsonObject LspConvert::completion(const Completion &completion)
{
    QJsonArray items;
    for (int i = 0; i < completion.words.size(); ++i) {
        const QString &word = completion.words.at(i);
        switch (completion.kind) {
        case CompletionContext::Kind::Sensor:
            items.append(item(word, completionField,
                              QString::fromUtf8("sensor, código %1").arg(NameTables::sensorIndex(word)), i,
                              completion.range));
            break;
        case CompletionContext::Kind::Action:
            items.append(item(word, completionFunction,
                              QString::fromUtf8("acción, código %1").arg(NameTables::actionCode(word)), i,
                              completion.range));
            break;
        case CompletionContext::Kind::Device:
            items.append(item(word, completionValue, QStringLiteral("dispositivo con reglas"), i, completion.range));
            break;
        case CompletionContext::Kind::None:
            break;
        }
    }
    return QJsonObject{{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

QJsonArray LspConvert::symbols(const QVector<DeviceSymbol> &devices, bool nested, const QString &uri)
{
    QJsonArray symbols;
    for (const DeviceSymbol &device : devices) {
        QJsonArray children;
        for (const RuleSymbol &rule : device.rules) {
            const int kind = rule.send ? symbolFunction : symbolEvent;
            if (nested) {
                children.append(QJsonObject{{QStringLiteral("name"), rule.rule},
                                            {QStringLiteral("detail"), rule.description},
                                            {QStringLiteral("kind"), kind},
                                            {QStringLiteral("range"), fromRange(rule.range)},
                                            {QStringLiteral("selectionRange"), fromRange(rule.selection)}});
            } else {
                symbols.append(QJsonObject{{QStringLiteral("name"), rule.rule},
                                           {QStringLiteral("kind"), kind},
                                           {QStringLiteral("containerName"), deviceName(device.device)},
                                           {QStringLiteral("location"),
                                            QJsonObject{{QStringLiteral("uri"), uri},
                                                        {QStringLiteral("range"), fromRange(rule.range)}}}});
            }
        }
        if (nested) {
            symbols.append(QJsonObject{{QStringLiteral("name"), deviceName(device.device)},
                                       {QStringLiteral("kind"), symbolNamespace},
                                       {QStringLiteral("range"), fromRange(device.range)},
                                       {QStringLiteral("selectionRange"), fromRange(device.rules.first().selection)},
                                       {QStringLiteral("children"), children}});
        }
    }
    return symbols;
}

QJsonArray LspConvert::locations(const QString &uri, const QVector<TextRange> &ranges)
{
    QJsonArray locations;
    for (const TextRange &range : ranges)
        locations.append(QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("range"), fromRange(range)}});
    return locations;
}
