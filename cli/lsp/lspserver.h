// SPDX-License-Identifier: GPL-3.0-or-later
// A language server for rule documents: JSON-RPC 2.0 requests and notifications of the
// Language Server Protocol 3.17, answered from the language services.
#pragma once

#include "cli/lsp/lspframing.h"
#include "language/ruledocument.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// Bytes in, framed messages out. Nothing is answered out of order and nothing waits: every
// message is answered as it is read, and the diagnostics of the documents that changed are
// published once the bytes at hand are all read. Bad input gets the protocol's error answer
// and never ends the server.
class LspServer
{
public:
    using Write = std::function<void(const QByteArray &framed)>;
    using Log = std::function<void(const QString &line)>;

    // JSON-RPC and protocol error codes.
    enum ErrorCode {
        ParseError = -32700,
        InvalidRequest = -32600,
        MethodNotFound = -32601,
        InvalidParams = -32602,
        ServerNotInitialized = -32002,
    };

    // An answer of places (definition, references) holds at most this many, the first in
    // document order, and a message tells the user how many there are: a device named on
    // every line of a document of a million lines has a million places, over 100 MB of
    // answer that took the server a gigabyte and seconds to write, and no editor lists
    // usefully.
    static constexpr int maxLocations = 10000;

    LspServer(Write write, Log log, qint64 maxBody = LspFraming::defaultMaxBody);
    ~LspServer();

    void receive(const char *data, qsizetype size);
    // The reference's web page (a URL, encoded) whose entries the diagnostics' codes link to;
    // none by default.
    void setReferencePage(const QByteArray &url) { m_referencePage = url; }

    // After "exit": the status to end with, 0 when "shutdown" came first.
    bool exitRequested() const { return m_exitRequested; }
    int exitStatus() const { return m_shutDown ? 0 : 1; }
    bool shutDown() const { return m_shutDown; }

private:
    struct Document
    {
        RuleDocument rules;
        int version = 0;
    };
    struct Failure
    {
        int code;
        QString message;
    };

    void handle(const QByteArray &body);
    void handleRequest(const QJsonValue &id, const QString &method, const QJsonObject &params);
    void handleNotification(const QString &method, const QJsonObject &params);
    void send(const QJsonObject &message);
    void sendBody(const QByteArray &body);
    void respond(const QJsonValue &id, const QJsonValue &result);
    void fail(const QJsonValue &id, int code, const QString &message);
    void publishChanged();
    void publish(const QString &uri);

    QJsonValue initialize(const QJsonObject &params);
    void didOpen(const QJsonObject &params);
    void didChange(const QJsonObject &params);
    void didClose(const QJsonObject &params);
    // The open document a request names; null when there is none, with failure filled.
    Document *documentOf(const QJsonObject &params, Failure *failure);
    // The same, and the position the request asks about.
    const Document *documentAt(const QJsonObject &params, TextPosition *at, Failure *failure);
    // The device whose ID stands at the position a request asks about, or -1.
    int deviceAt(const QJsonObject &params, const Document **document, Failure *failure);
    QJsonValue completion(const QJsonObject &params, Failure *failure);
    QJsonValue hover(const QJsonObject &params, Failure *failure);
    QJsonValue codeAction(const QJsonObject &params, Failure *failure);
    QJsonValue documentSymbol(const QJsonObject &params, Failure *failure);
    QJsonValue definition(const QJsonObject &params, Failure *failure);
    QJsonValue references(const QJsonObject &params, Failure *failure);
    // The first maxLocations of ranges; when there are more, note (given the number of all
    // of them and the number shown) goes to the user first.
    QJsonValue someLocations(const QJsonObject &params, const QVector<TextRange> &ranges,
                             const std::function<QString(const QString &all, const QString &shown)> &note);

    Write m_write;
    Log m_log;
    LspFraming m_framing;
    bool m_initialized = false;
    bool m_shutDown = false;
    bool m_exitRequested = false;
    bool m_nestedSymbols = false;
    QHash<QString, std::shared_ptr<Document>> m_documents;
    QSet<QString> m_changed; // documents whose diagnostics are still to publish
    QByteArray m_referencePage;
    QByteArray m_published; // the last message of diagnostics, its room kept for the next
};
