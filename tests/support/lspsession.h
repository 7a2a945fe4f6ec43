// SPDX-License-Identifier: GPL-3.0-or-later
// What the language server's tests share: frames and messages written as an editor writes
// them, a server fed in process (Session), and qcfc lsp run as a program.
#pragma once

#include "cli/lsp/lspframing.h"
#include "cli/lsp/lspserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QVector>

namespace lsptest {

// The build must define QUIMBELO_BIN_DIR as a quoted string, as it is joined to "/qcfc" at compile
// time.
inline const QString program = QStringLiteral(QUIMBELO_BIN_DIR "/qcfc");
inline const QString uri = QStringLiteral("file:///tmp/escena.qcf");

// The length counts the bytes of the body, not its characters: "é" in UTF-8 counts as 2. The blank
// line ends the header.
inline QByteArray frame(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Adds the version member that JSON-RPC asks for, so callers give just their own members.
inline QByteArray message(const QJsonObject &object)
{
    QJsonObject full = object;
    full.insert("jsonrpc", "2.0");
    return frame(QJsonDocument(full).toJson(QJsonDocument::Compact));
}

inline QByteArray request(int id, const QString &method, const QJsonObject &params = {})
{
    return message({{"id", id}, {"method", method}, {"params", params}});
}

// Without an id, which in JSON-RPC means that no answer is due.
inline QByteArray notification(const QString &method, const QJsonObject &params = {})
{
    return message({{"method", method}, {"params", params}});
}

// Both numbers count from 0, as the protocol has them.
inline QJsonObject position(int line, int character)
{
    return {{"line", line}, {"character", character}};
}

inline QJsonObject at(int line, int character)
{
    return {{"textDocument", QJsonObject{{"uri", uri}}}, {"position", position(line, character)}};
}

inline QByteArray open(const QString &text)
{
    return notification("textDocument/didOpen",
                        {{"textDocument",
                          QJsonObject{{"uri", uri}, {"languageId", "qcf"}, {"version", 1}, {"text", text}}}});
}

// Replaces columns from to to (end not included) within one line: equal columns insert, an empty
// text deletes. open() sends version 1, so changes go on from 2.
inline QByteArray change(int version, int line, int from, int to, const QString &text)
{
    const QJsonObject range{{"start", position(line, from)}, {"end", position(line, to)}};
    return notification("textDocument/didChange",
                        {{"textDocument", QJsonObject{{"uri", uri}, {"version", version}}},
                         {"contentChanges", QJsonArray{QJsonObject{{"range", range}, {"text", text}}}}});
}

// Every message written, in order, read back out of the frames.
inline QVector<QJsonObject> messages(const QByteArray &written)
{
    QVector<QJsonObject> found;
    LspFraming framing;
    framing.feed(written.constData(), written.size());
    LspFraming::Frame each;
    while (framing.next(&each)) {
        // One bad frame discards the good ones before it too, so a test cannot pass on half an
        // output.
        if (each.isError)
            return {};
        found.append(QJsonDocument::fromJson(each.body).object());
    }
    return found;
}

// A server fed in process, with what it writes and logs kept.
struct Session
{
    // These two stand before server so that they exist when it is built and outlive it: its
    // callbacks write into them. The callbacks hold this, so a Session must stay where it was
    // made.
    QByteArray written;
    QStringList logged;
    LspServer server;
    explicit Session(qint64 maxBody = LspFraming::defaultMaxBody)
        : server([this](const QByteArray &bytes) { written += bytes; }, [this](const QString &line) { logged << line; },
                 maxBody)
    {}
    // Sends bytes and returns the messages they brought.
    QVector<QJsonObject> send(const QByteArray &bytes)
    {
        // Cleared first, so the result holds just what these bytes brought.
        written.clear();
        server.receive(bytes.constData(), bytes.size());
        return messages(written);
    }
    QJsonObject ask(const QByteArray &bytes)
    {
        const QVector<QJsonObject> answers = send(bytes);
        // The last message is taken, as others may come before it; an empty object means there was
        // none.
        return answers.isEmpty() ? QJsonObject() : answers.last();
    }
    void start(const QJsonObject &capabilities = {})
    {
        // Both frames go in one call and the answers are dropped. Id 1 is used up here.
        send(request(1, "initialize", {{"capabilities", capabilities}}) + notification("initialized"));
    }
};

inline QJsonArray diagnosticsIn(const QVector<QJsonObject> &answers)
{
    for (const QJsonObject &answer : answers) {
        if (answer.value("method") == QLatin1String("textDocument/publishDiagnostics"))
            return answer.value("params").toObject().value("diagnostics").toArray();
    }
    // Differs from an empty array, which means that diagnostics were published and there were
    // none.
    return {{"none published"}};
}

// Gives "0:8-0:11" for columns 8 to 11 of the first line. A missing member reads as 0.
inline QString rangeOf(const QJsonValue &value)
{
    const QJsonObject range = value.toObject();
    const QJsonObject start = range.value("start").toObject();
    const QJsonObject end = range.value("end").toObject();
    return QStringLiteral("%1:%2-%3:%4")
        .arg(start.value("line").toInt())
        .arg(start.value("character").toInt())
        .arg(end.value("line").toInt())
        .arg(end.value("character").toInt());
}

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// qcfc lsp given input on its standard input, which then closes.
inline Run lspProgram(const QByteArray &input, const QStringList &arguments = {"lsp"})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // The program sees the end of its input once the bytes written have gone out.
    process.closeWriteChannel();
    // A program that hangs is ended after 20 seconds instead of holding up the tests.
    if (!process.waitForFinished(20000))
        process.kill();
    // A crash gives -1, which no exit code on Unix can be.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

} // namespace lsptest

using namespace lsptest;
