// SPDX-License-Identifier: GPL-3.0-or-later
// A language server for rule documents: JSON-RPC 2.0 requests and notifications of the
// Language Server Protocol 3.17, answered from the language services.
#include "cli/lsp/lspserver.h"

#include "base/decimal.h"
#include "base/jsonstring.h"
#include "base/version.h"
#include "language/blockdiagnostics.h"
#include "language/deviceuses.h"
#include "cli/lsp/lspconvert.h"
#include "language/rulecompletion.h"
#include "language/rulehover.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cstring>

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString uriOf(const QJsonObject &params)
{
    return params.value(QStringLiteral("textDocument")).toObject().value(QStringLiteral("uri")).toString();
}

} // namespace

LspServer::LspServer(Write write, Log log, qint64 maxBody)
    : m_write(std::move(write)), m_log(std::move(log)), m_framing(maxBody)
{}

LspServer::~LspServer() = default;

void LspServer::receive(const char *data, qsizetype size)
{
    m_framing.feed(data, size);
    LspFraming::Frame frame;
    while (!m_exitRequested && m_framing.next(&frame)) {
        if (frame.isError) {
            m_log(frame.error);
            fail(QJsonValue::Null, ParseError, frame.error);
        } else {
            handle(frame.body);
        }
    }
    if (!m_exitRequested)
        publishChanged();
}

void LspServer::send(const QJsonObject &message)
{
    QJsonObject framed = message;
    framed.insert(QStringLiteral("jsonrpc"), QStringLiteral("2.0"));
    sendBody(QJsonDocument(framed).toJson(QJsonDocument::Compact));
}

void LspServer::sendBody(const QByteArray &body)
{
    m_write(LspFraming::frame(body));
}

void LspServer::respond(const QJsonValue &id, const QJsonValue &result)
{
    send(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void LspServer::fail(const QJsonValue &id, int code, const QString &message)
{
    send(QJsonObject{{QStringLiteral("id"), id},
                     {QStringLiteral("error"),
                      QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}

void LspServer::handle(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        const QString what = text("JSON no válido: ") + error.errorString();
        m_log(what);
        fail(QJsonValue::Null, ParseError, what);
        return;
    }
    const QJsonObject message = json.object();
    const QJsonValue id = message.value(QStringLiteral("id"));
    const bool validId = id.isUndefined() || id.isDouble() || id.isString() || id.isNull();
    const QJsonValue method = message.value(QStringLiteral("method"));
    const QJsonValue params = message.value(QStringLiteral("params"));
    if (!json.isObject() || !validId || message.value(QStringLiteral("jsonrpc")) != QLatin1String("2.0")
        || (!method.isString() && !method.isUndefined())) {
        m_log(text("mensaje que no es de JSON-RPC 2.0"));
        fail(validId && !id.isUndefined() ? id : QJsonValue::Null, InvalidRequest,
             text("mensaje que no es de JSON-RPC 2.0"));
        return;
    }
    // An answer from the client: this server asks nothing, so none is awaited.
    if (method.isUndefined())
        return;
    // Every method of the protocol takes its parameters by name. Clients send "shutdown" and
    // "exit", which take none, with "params": null as often as without params.
    if (!params.isUndefined() && !params.isNull() && !params.isObject()) {
        m_log(text("parámetros que no son un objeto"));
        if (!id.isUndefined())
            fail(id, InvalidParams, text("parámetros que no son un objeto"));
        return;
    }
    if (id.isUndefined())
        handleNotification(method.toString(), params.toObject());
    else
        handleRequest(id, method.toString(), params.toObject());
}

void LspServer::handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params)
{
    if (!m_initialized && method != QLatin1String("initialize")) {
        fail(id, ServerNotInitialized, text("el servidor espera initialize"));
        return;
    }
    if (m_shutDown) {
        fail(id, InvalidRequest, text("el servidor ya recibió shutdown"));
        return;
    }
    if (method == QLatin1String("initialize")) {
        if (m_initialized)
            fail(id, InvalidRequest, text("initialize ya llegó"));
        else
            respond(id, initialize(params));
        return;
    }
    if (method == QLatin1String("shutdown")) {
        m_shutDown = true;
        respond(id, QJsonValue::Null);
        return;
    }
    static const QHash<QString, QJsonValue (LspServer::*)(const QJsonObject &, Failure *)> requests = {
        {QStringLiteral("textDocument/completion"), &LspServer::completion},
        {QStringLiteral("textDocument/hover"), &LspServer::hover},
        {QStringLiteral("textDocument/codeAction"), &LspServer::codeAction},
        {QStringLiteral("textDocument/documentSymbol"), &LspServer::documentSymbol},
        {QStringLiteral("textDocument/definition"), &LspServer::definition},
        {QStringLiteral("textDocument/references"), &LspServer::references},
    };
    const auto request = requests.find(method);
    if (request == requests.end()) {
        fail(id, MethodNotFound, text("método desconocido: ") + method);
        return;
    }
    Failure failure = {0, QString()};
    const QJsonValue result = (this->*request.value())(params, &failure);
    if (failure.code != 0)
        fail(id, failure.code, failure.message);
    else
        respond(id, result);
}

void LspServer::handleNotification(const QString &method, const QJsonObject &params)
{
    if (method == QLatin1String("exit")) {
        m_exitRequested = true;
        return;
    }
    // Before initialize, and after shutdown, notifications are dropped.
    if (!m_initialized || m_shutDown)
        return;
    if (method == QLatin1String("textDocument/didOpen"))
        didOpen(params);
    else if (method == QLatin1String("textDocument/didChange"))
        didChange(params);
    else if (method == QLatin1String("textDocument/didClose"))
        didClose(params);
    else if (method == QLatin1String("textDocument/didSave"))
        m_changed.insert(uriOf(params));
    // "initialized", "$/cancelRequest" (every request is answered at once) and the like
    // need nothing.
}

QJsonValue LspServer::initialize(const QJsonObject &params)
{
    m_initialized = true;
    const QJsonObject capabilities = params.value(QStringLiteral("capabilities")).toObject();
    m_nestedSymbols = capabilities.value(QStringLiteral("textDocument"))
                          .toObject()
                          .value(QStringLiteral("documentSymbol"))
                          .toObject()
                          .value(QStringLiteral("hierarchicalDocumentSymbolSupport"))
                          .toBool();
    const QJsonObject sync{{QStringLiteral("openClose"), true},
                           {QStringLiteral("change"), 2}, // incremental
                           {QStringLiteral("save"), QJsonObject{{QStringLiteral("includeText"), false}}}};
    const QJsonObject completion{
        {QStringLiteral("triggerCharacters"), QJsonArray{QStringLiteral(">"), QStringLiteral("-"), QStringLiteral(","),
                                                         QStringLiteral(":"), QStringLiteral("@")}}};
    const QJsonObject server{{QStringLiteral("positionEncoding"), QStringLiteral("utf-16")},
                             {QStringLiteral("textDocumentSync"), sync},
                             {QStringLiteral("completionProvider"), completion},
                             {QStringLiteral("hoverProvider"), true},
                             {QStringLiteral("codeActionProvider"),
                              QJsonObject{{QStringLiteral("codeActionKinds"), QJsonArray{QStringLiteral("quickfix")}}}},
                             {QStringLiteral("documentSymbolProvider"), true},
                             {QStringLiteral("definitionProvider"), true},
                             {QStringLiteral("referencesProvider"), true}};
    return QJsonObject{{QStringLiteral("capabilities"), server},
                       {QStringLiteral("serverInfo"),
                        QJsonObject{{QStringLiteral("name"), QStringLiteral("qcfc")},
                                    {QStringLiteral("version"), QStringLiteral(QUIMBELO_VERSION)}}}};
}

void LspServer::didOpen(const QJsonObject &params)
{
    const QJsonObject item = params.value(QStringLiteral("textDocument")).toObject();
    const QString uri = item.value(QStringLiteral("uri")).toString();
    if (uri.isEmpty() || !item.value(QStringLiteral("text")).isString()) {
        m_log(text("didOpen sin uri o sin texto"));
        return;
    }
    auto document = std::make_shared<Document>();
    document->rules.setText(item.value(QStringLiteral("text")).toString());
    document->version = item.value(QStringLiteral("version")).toInt();
    m_documents.insert(uri, document);
    m_changed.insert(uri);
}

void LspServer::didChange(const QJsonObject &params)
{
    const QString uri = uriOf(params);
    const auto found = m_documents.find(uri);
    if (found == m_documents.end()) {
        m_log(text("didChange de un documento que no está abierto: ") + uri);
        return;
    }
    Document &document = *found.value();
    for (const QJsonValue &change : params.value(QStringLiteral("contentChanges")).toArray()) {
        const QJsonObject edit = change.toObject();
        const QJsonValue newText = edit.value(QStringLiteral("text"));
        if (!newText.isString()) {
            m_log(text("didChange sin texto"));
            continue;
        }
        if (!edit.contains(QStringLiteral("range"))) {
            document.rules.setText(newText.toString());
            continue;
        }
        TextRange range;
        if (!LspConvert::toRange(edit.value(QStringLiteral("range")), document.rules, &range)) {
            m_log(text("didChange con un rango no válido"));
            continue;
        }
        document.rules.replace(range.start, range.end, newText.toString());
    }
    document.version = params.value(QStringLiteral("textDocument")).toObject().value(QStringLiteral("version")).toInt();
    m_changed.insert(uri);
}

void LspServer::didClose(const QJsonObject &params)
{
    const QString uri = uriOf(params);
    if (!m_documents.remove(uri))
        return;
    m_changed.remove(uri);
    // The client forgets the diagnostics of a document no longer open.
    send(QJsonObject{{QStringLiteral("method"), QStringLiteral("textDocument/publishDiagnostics")},
                     {QStringLiteral("params"),
                      QJsonObject{{QStringLiteral("uri"), uri}, {QStringLiteral("diagnostics"), QJsonArray()}}}});
}

void LspServer::publishChanged()
{
    const QSet<QString> changed = std::move(m_changed);
    m_changed.clear();
    for (const QString &uri : changed)
        publish(uri);
}

void LspServer::publish(const QString &uri)
{
    const auto found = m_documents.find(uri);
    if (found == m_documents.end())
        return;
    // Written out by hand into one buffer kept from message to message, with room for the
    // header in front: the toolkit's JSON objects cost tens of microseconds each, and a
    // document may have tens of thousands of diagnostics.
    const QVector<Diagnostic> diagnostics = found.value()->rules.diagnostics();
    const int headerRoom = 32;
    m_published.reserve(headerRoom + 200 + diagnostics.size() * 400);
    m_published.resize(headerRoom);
    m_published += "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":";
    JsonString::append(m_published, uri);
    m_published += ",\"diagnostics\":";
    LspConvert::appendDiagnostics(m_published, diagnostics, m_referencePage);
    m_published += ",\"version\":";
    Decimal::append(m_published, found.value()->version);
    m_published += "}}";
    const QByteArray header = LspFraming::header(m_published.size() - headerRoom);
    const int start = headerRoom - header.size();
    std::memcpy(m_published.data() + start, header.constData(), size_t(header.size()));
    m_write(QByteArray::fromRawData(m_published.constData() + start, m_published.size() - start));
}

LspServer::Document *LspServer::documentOf(const QJsonObject &params, Failure *failure)
{
    const auto found = m_documents.find(uriOf(params));
    if (found != m_documents.end())
        return found.value().get();
    *failure = {InvalidParams, text("el documento no está abierto: ") + uriOf(params)};
    return nullptr;
}

const LspServer::Document *LspServer::documentAt(const QJsonObject &params, TextPosition *at, Failure *failure)
{
    const Document *document = documentOf(params, failure);
    if (!document)
        return nullptr;
    if (LspConvert::toPosition(params.value(QStringLiteral("position")), document->rules, at))
        return document;
    *failure = {InvalidParams, text("posición no válida")};
    return nullptr;
}

int LspServer::deviceAt(const QJsonObject &params, const Document **document, Failure *failure)
{
    TextPosition at;
    *document = documentAt(params, &at, failure);
    return *document ? DeviceUses::deviceAt((*document)->rules, at) : -1;
}

QJsonValue LspServer::completion(const QJsonObject &params, Failure *failure)
{
    TextPosition at;
    const Document *document = documentAt(params, &at, failure);
    if (!document)
        return QJsonValue();
    const RuleDocument &rules = document->rules;
    return LspConvert::completion(RuleCompletion::at(rules.blockText(at.block), at.block, at.column, rules.totals()));
}

QJsonValue LspServer::hover(const QJsonObject &params, Failure *failure)
{
    TextPosition at;
    const Document *document = documentAt(params, &at, failure);
    if (!document)
        return QJsonValue();
    const RuleDocument &rules = document->rules;
    return LspConvert::hover(RuleHover::at(rules.blockText(at.block), at.block, at.column, rules.firstLineOf(at.block),
                                           rules.warningsOf(at.block)));
}

QJsonValue LspServer::codeAction(const QJsonObject &params, Failure *failure)
{
    const Document *document = documentOf(params, failure);
    if (!document)
        return QJsonValue();
    TextRange range;
    if (!LspConvert::toRange(params.value(QStringLiteral("range")), document->rules, &range)) {
        *failure = {InvalidParams, text("rango no válido")};
        return QJsonValue();
    }
    // Quick fixes are all this server offers: a client that asks only for other kinds gets none.
    const QJsonValue only = params.value(QStringLiteral("context")).toObject().value(QStringLiteral("only"));
    if (only.isArray() && !only.toArray().contains(QStringLiteral("quickfix")))
        return QJsonArray();
    // The diagnostics of the lines the range touches, wherever the cursor stands on them:
    // what is not on those lines is never worded.
    const RuleDocument &rules = document->rules;
    QVector<Diagnostic> touching;
    for (int block = range.start.block; block <= range.end.block; ++block)
        touching += BlockDiagnostics::of(rules.blockText(block), block, rules.firstLineOf(block),
                                         rules.warningsOf(block));
    return LspConvert::codeActions(uriOf(params), touching, m_referencePage);
}

QJsonValue LspServer::documentSymbol(const QJsonObject &params, Failure *failure)
{
    const Document *document = documentOf(params, failure);
    if (!document)
        return QJsonValue();
    return LspConvert::symbols(DeviceUses::symbols(document->rules), m_nestedSymbols, uriOf(params));
}

QJsonValue LspServer::definition(const QJsonObject &params, Failure *failure)
{
    const Document *document = nullptr;
    const int device = deviceAt(params, &document, failure);
    if (device < 0)
        return QJsonValue::Null;
    return someLocations(
        params, DeviceUses::definitions(document->rules, device), [device](const QString &all, const QString &shown) {
            return text("El dispositivo %1 tiene %2 reglas; se muestran las %3 primeras.").arg(device).arg(all, shown);
        });
}

QJsonValue LspServer::references(const QJsonObject &params, Failure *failure)
{
    const Document *document = nullptr;
    const int device = deviceAt(params, &document, failure);
    if (device < 0)
        return QJsonValue::Null;
    const bool own =
        params.value(QStringLiteral("context")).toObject().value(QStringLiteral("includeDeclaration")).toBool();
    return someLocations(params, DeviceUses::references(document->rules, device, own),
                         [device](const QString &all, const QString &shown) {
                             return text("El dispositivo %1 aparece en %2 lugares; se muestran los %3 primeros.")
                                 .arg(device)
                                 .arg(all, shown);
                         });
}

QJsonValue LspServer::someLocations(const QJsonObject &params, const QVector<TextRange> &ranges,
                                    const std::function<QString(const QString &all, const QString &shown)> &note)
{
    if (ranges.size() <= maxLocations)
        return LspConvert::locations(uriOf(params), ranges);
    const QLocale spanish(QLocale::Spanish);
    const int info = 3; // the protocol's MessageType.Info
    send(QJsonObject{{QStringLiteral("method"), QStringLiteral("window/showMessage")},
                     {QStringLiteral("params"),
                      QJsonObject{{QStringLiteral("type"), info},
                                  {QStringLiteral("message"),
                                   note(spanish.toString(ranges.size()), spanish.toString(maxLocations))}}}});
    return LspConvert::locations(uriOf(params), ranges.mid(0, maxLocations));
}
