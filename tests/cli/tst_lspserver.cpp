// SPDX-License-Identifier: GPL-3.0-or-later
// The language server: a whole exchange as an editor has it, positions in UTF-16, frames and
// messages that are wrong (each must be answered and the next request still served), and
// qcfc lsp as a program: what it writes where, and its exit status.
#include "faultcases.h"
#include "lspsession.h"

#include <QFileInfo>
#include <QtTest>

class TestLspServer : public QObject
{
    Q_OBJECT
private slots:
    void scriptedExchange();
    void eachErrorHasItsCodeAndPart_data() { addFaultRows(false); }
    void eachErrorHasItsCodeAndPart();
    void positionsCountUtf16();
    void placesStopAtTheLimit_data();
    void placesStopAtTheLimit();
    void malformedInput_data();
    void malformedInput();
    void requestsBeforeInitialize();
    void overLongMessageIsNeverHeld();
    void programExitStatus_data();
    void programExitStatus();
    void programWritesOnlyMessages();
};

void TestLspServer::scriptedExchange()
{
    Session session;
    const QJsonObject initialized = session.ask(request(
        1, "initialize",
        {{"capabilities",
          QJsonObject{{"textDocument",
                       QJsonObject{{"documentSymbol", QJsonObject{{"hierarchicalDocumentSymbolSupport", true}}}}}}}}));
    QCOMPARE(initialized.value("id").toInt(), 1);
    const QJsonObject capabilities = initialized.value("result").toObject().value("capabilities").toObject();
    // Only what is implemented.
    QCOMPARE(QStringList(capabilities.keys()),
             (QStringList{"codeActionProvider", "completionProvider", "definitionProvider", "documentSymbolProvider",
                          "hoverProvider", "positionEncoding", "referencesProvider", "textDocumentSync"}));
    QCOMPARE(capabilities.value("textDocumentSync").toObject().value("change").toInt(), 2);
    QCOMPARE(capabilities.value("positionEncoding").toString(), QStringLiteral("utf-16"));
    QVERIFY(session.send(notification("initialized")).isEmpty());

    // An error: published with severity 1 on the wrong sensor, the hint after the message.
    const QJsonArray error = diagnosticsIn(session.send(open("5->t1:7\n7<-t1:5@Vol\n9<-t9:5@Vol\n")));
    QCOMPARE(error.size(), 1);
    const QJsonObject first = error.at(0).toObject();
    QCOMPARE(first.value("severity").toInt(), 1);
    QCOMPARE(first.value("source").toString(), QStringLiteral("qcfc"));
    QCOMPARE(first.value("code").toString(), QStringLiteral("sensor-text"));
    QCOMPARE(rangeOf(first.value("range")), QStringLiteral("2:3-2:5"));
    QCOMPARE(first.value("message").toString().section('\n', 0, 0),
             QString::fromUtf8("Error: el sensor no es válido. En la línea 3 \"9<-t9:5@Vol\""));
    QVERIFY(first.value("message").toString().section('\n', 1).startsWith(QString::fromUtf8("«t9» no es un sensor.")));

    // Fixed, it leaves a routing warning with severity 2; sending the sensor clears it too.
    const QJsonArray warning = diagnosticsIn(session.send(change(2, 2, 4, 5, "1")));
    QCOMPARE(warning.size(), 1);
    QCOMPARE(warning.at(0).toObject().value("severity").toInt(), 2);
    QCOMPARE(warning.at(0).toObject().value("code").toString(), QStringLiteral("unfed"));
    QVERIFY(diagnosticsIn(session.send(change(3, 0, 7, 7, ",9"))).isEmpty());

    // Completion after "5->" lists the sensors, each replacing the word begun.
    const QJsonObject completion = session.ask(request(2, "textDocument/completion", at(0, 3)));
    const QJsonArray items = completion.value("result").toObject().value("items").toArray();
    QCOMPARE(items.size(), 16);
    QCOMPARE(items.at(0).toObject().value("label").toString(), QStringLiteral("t1"));
    QCOMPARE(rangeOf(items.at(0).toObject().value("textEdit").toObject().value("range")), QStringLiteral("0:3-0:3"));
    const QJsonArray devices = session.ask(request(3, "textDocument/completion", at(0, 8)))
                                   .value("result")
                                   .toObject()
                                   .value("items")
                                   .toArray();
    QCOMPARE(devices.at(0).toObject().value("label").toString(), QStringLiteral("5"));

    const QJsonObject hover = session.ask(request(4, "textDocument/hover", at(1, 2))).value("result").toObject();
    QCOMPARE(hover.value("contents").toObject().value("value").toString(),
             QString::fromUtf8("recibe t1 de 5 → Vol (código 5)"));
    QCOMPARE(session.ask(request(5, "textDocument/hover", at(5, 0))).value("result"), QJsonValue(QJsonValue::Null));

    const QJsonArray symbols =
        session.ask(request(6, "textDocument/documentSymbol", at(0, 0))).value("result").toArray();
    QCOMPARE(symbols.size(), 3);
    QCOMPARE(symbols.at(0).toObject().value("name").toString(), QStringLiteral("Dispositivo 5"));
    QCOMPARE(symbols.at(0).toObject().value("children").toArray().at(0).toObject().value("name").toString(),
             QStringLiteral("5->t1:7,9"));

    // From the destination 7 to the rules of device 7, and to every rule that names it.
    const QJsonArray definition =
        session.ask(request(7, "textDocument/definition", at(0, 6))).value("result").toArray();
    QCOMPARE(definition.size(), 1);
    QCOMPARE(definition.at(0).toObject().value("uri").toString(), uri);
    QCOMPARE(rangeOf(definition.at(0).toObject().value("range")), QStringLiteral("1:0-1:11"));
    QJsonObject context = at(0, 0);
    context.insert("context", QJsonObject{{"includeDeclaration", true}});
    QCOMPARE(session.ask(request(8, "textDocument/references", context)).value("result").toArray().size(), 3);

    // Closing clears the document's diagnostics.
    const QVector<QJsonObject> closed = session.send(
        notification("textDocument/didClose", {{"textDocument", QJsonObject{{"uri", uri}}}}));
    QCOMPARE(closed.size(), 1);
    QVERIFY(diagnosticsIn(closed).isEmpty());

    QCOMPARE(session.ask(request(9, "shutdown")).value("result"), QJsonValue(QJsonValue::Null));
    QCOMPARE(session.ask(request(10, "textDocument/hover", at(0, 0))).value("error").toObject().value("code").toInt(),
             int(LspServer::InvalidRequest));
    QVERIFY(!session.server.exitRequested());
    session.send(notification("exit"));
    QVERIFY(session.server.exitRequested());
    QCOMPARE(session.server.exitStatus(), 0);
}

// Characters outside the first plane take two UTF-16 units: a range after them, and an edit
// placed after them, land on the right characters.
// Each kind of error on the second line: its code, and its range on the part it is about.
void TestLspServer::eachErrorHasItsCodeAndPart()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    const Annotated marked(QStringLiteral("# primera\n") + line);
    Session session;
    session.start();
    const QJsonArray diagnostics = diagnosticsIn(session.send(open(marked.text + '\n')));
    QCOMPARE(diagnostics.size(), 1);
    const QJsonObject diagnostic = diagnostics.at(0).toObject();
    QCOMPARE(diagnostic.value("code").toString(), code);
    QCOMPARE(rangeOf(diagnostic.value("range")),
             QStringLiteral("%1:%2-%1:%3").arg(marked.block).arg(marked.start).arg(marked.end));
    QCOMPARE(diagnostic.value("severity").toInt(), 1);
}

void TestLspServer::positionsCountUtf16()
{
    Session session;
    session.start();
    const QJsonArray diagnostics = diagnosticsIn(
        session.send(open(QString::fromUtf8("5->t1:\U0001F3B5,7 # \U0001D11E\n"))));
    QCOMPARE(diagnostics.size(), 1);
    // "5->t1:" is six units and the note two: the wrong destination is 6 to 8.
    QCOMPARE(rangeOf(diagnostics.at(0).toObject().value("range")), QStringLiteral("0:6-0:8"));
    // Removing the note (units 6 to 8) and the comma leaves a valid rule.
    const QJsonArray fixed = diagnosticsIn(session.send(change(2, 0, 6, 9, "")));
    QCOMPARE(fixed.size(), 1);
    QCOMPARE(fixed.at(0).toObject().value("severity").toInt(), 2);
    // A position inside the pair is the character's start.
    const QJsonObject hover = session.ask(request(2, "textDocument/hover", at(0, 11))).value("result").toObject();
    QCOMPARE(rangeOf(hover.value("range")), QStringLiteral("0:0-0:12"));
}

void TestLspServer::placesStopAtTheLimit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("column"); // of the device asked about, on the first line
    QTest::addColumn<QString>("note");
    const int limit = LspServer::maxLocations;
    // clang-format off
    QTest::newRow("definition, as many rules as the limit") << limit << "textDocument/definition" << 0 << "";
    QTest::newRow("definition, one rule more")
        << limit + 1 << "textDocument/definition" << 0
        << QString::fromUtf8("El dispositivo 5 tiene 10.001 reglas; se muestran las 10.000 primeras.");
    QTest::newRow("references, as many as the limit") << limit << "textDocument/references" << 6 << "";
    QTest::newRow("references, one more")
        << limit + 1 << "textDocument/references" << 6
        << QString::fromUtf8("El dispositivo 7 aparece en 10.001 lugares; se muestran los 10.000 primeros.");
    // clang-format on
}

// Past the limit, the first places in document order and a message that says how many there
// are, before the answer; up to it, every place and no message.
void TestLspServer::placesStopAtTheLimit()
{
    QFETCH(int, lines);
    QFETCH(QString, method);
    QFETCH(int, column);
    QFETCH(QString, note);
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("5->t1:7 # %1\n").arg(i);
    Session session;
    session.start();
    session.send(open(text));
    const QVector<QJsonObject> answers = session.send(request(2, method, at(0, column)));
    QCOMPARE(answers.size(), note.isEmpty() ? 1 : 2);
    if (!note.isEmpty()) {
        QCOMPARE(answers.first().value("method").toString(), QStringLiteral("window/showMessage"));
        QCOMPARE(answers.first().value("params").toObject().value("type").toInt(), 3);
        QCOMPARE(answers.first().value("params").toObject().value("message").toString(), note);
    }
    const QJsonArray places = answers.last().value("result").toArray();
    QCOMPARE(places.size(), LspServer::maxLocations);
    const int length = column == 0 ? 7 : 1;
    QCOMPARE(rangeOf(places.first().toObject().value("range")),
             QStringLiteral("0:%1-0:%2").arg(column).arg(column + length));
    QCOMPARE(rangeOf(places.last().toObject().value("range")),
             QStringLiteral("%1:%2-%1:%3").arg(LspServer::maxLocations - 1).arg(column).arg(column + length));
}

void TestLspServer::malformedInput_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code"); // the error answered first
    const QByteArray body = QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"id", 4}, {"method", "shutdown"}})
                                .toJson(QJsonDocument::Compact);
    const int parse = LspServer::ParseError;
    const int invalid = LspServer::InvalidRequest;
    QTest::newRow("invalid JSON") << frame("{\"jsonrpc\": \"2.0\", \"id\": 3,") << parse;
    QTest::newRow("JSON that is not an object") << frame("[1, 2]") << invalid;
    QTest::newRow("no jsonrpc member") << frame("{\"id\": 3, \"method\": \"shutdown\"}") << invalid;
    QTest::newRow("id of the wrong type") << frame("{\"jsonrpc\": \"2.0\", \"id\": {}, \"method\": \"x\"}") << invalid;
    QTest::newRow("params not an object")
        << frame("{\"jsonrpc\": \"2.0\", \"id\": 3, \"method\": \"textDocument/hover\", \"params\": [7]}")
        << int(LspServer::InvalidParams);
    QTest::newRow("unknown method") << request(3, "textDocument/rename", at(0, 0)) << int(LspServer::MethodNotFound);
    QTest::newRow("unknown document")
        << request(3, "textDocument/hover",
                   {{"textDocument", QJsonObject{{"uri", "file:///otro.qcf"}}}, {"position", position(0, 0)}})
        << int(LspServer::InvalidParams);
    QTest::newRow("position of the wrong shape")
        << request(3, "textDocument/hover", {{"textDocument", QJsonObject{{"uri", uri}}}, {"position", position(-1, 0)}})
        << int(LspServer::InvalidParams);
    QTest::newRow("no Content-Length") << "Content-Type: application/json\r\n\r\n" + body << parse;
    QTest::newRow("Content-Length not a number") << "Content-Length: doce\r\n\r\n" + body << parse;
    QTest::newRow("Content-Length negative") << "Content-Length: -5\r\n\r\n" + body << parse;
    QTest::newRow("Content-Length too short")
        << "Content-Length: " + QByteArray::number(body.size() - 5) + "\r\n\r\n" + body << parse;
    QTest::newRow("Content-Length too long")
        << "Content-Length: " + QByteArray::number(body.size() + 500) + "\r\n\r\n" + body << parse;
    // The next frame is then read from the middle of its header.
    QTest::newRow("Content-Length one too long")
        << "Content-Length: " + QByteArray::number(body.size() + 1) + "\r\n\r\n" + body << parse;
    QTest::newRow("header lines ended by LF alone")
        << "Content-Length: " + QByteArray::number(body.size()) + "\n\n" + body << parse;
    QTest::newRow("over the bound, body never sent") << QByteArray("Content-Length: 1000000000000\r\n\r\n") << parse;
    QTest::newRow("over the bound, body sent") << "Content-Length: 2000\r\n\r\n" + QByteArray(2000, ' ') << parse;
    QTest::newRow("bytes before a header") << QByteArray("hola\r\n\r\n") << parse;
    QTest::newRow("a header that never ends") << QByteArray(5000, 'x') << parse;
    // Not wrong: a message cut anywhere arrives whole; a header may name the content's type first.
    QTest::newRow("pieces") << QByteArray() << 0;
    const QByteArray hover = request(5, "textDocument/hover", at(0, 0));
    QTest::newRow("Content-Type before Content-Length")
        << "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n" + hover << 0;
    // clang-format on
}

// Each wrong input is answered with the protocol's error, and the request after it is still
// answered, in one piece or byte by byte.
void TestLspServer::malformedInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    for (const bool byteByByte : {false, true}) {
        Session session(1024);
        session.start();
        session.send(open("5->t1:7\n"));
        QVector<QJsonObject> answers;
        const QByteArray all = bytes + request(99, "textDocument/hover", at(0, 0));
        if (byteByByte) {
            for (char c : all)
                answers += session.send(QByteArray(1, c));
        } else {
            answers = session.send(all);
        }
        QVERIFY(!answers.isEmpty());
        if (code != 0) {
            QCOMPARE(answers.first().value("error").toObject().value("code").toInt(), code);
            QVERIFY(!answers.first().value("error").toObject().value("message").toString().isEmpty());
        } else {
            QCOMPARE(answers.size(), bytes.isEmpty() ? 1 : 2);
            QVERIFY(answers.first().contains("result"));
        }
        QCOMPARE(answers.last().value("id").toInt(), 99);
        QVERIFY(answers.last().contains("result"));
        QVERIFY(!session.server.exitRequested());
    }
}

void TestLspServer::requestsBeforeInitialize()
{
    Session session;
    QCOMPARE(session.ask(request(1, "textDocument/hover", at(0, 0))).value("error").toObject().value("code").toInt(),
             int(LspServer::ServerNotInitialized));
    // Notifications are dropped: nothing is published.
    QVERIFY(session.send(open("abc\n")).isEmpty());
    QVERIFY(session.ask(request(2, "initialize")).contains("result"));
    QCOMPARE(session.ask(request(3, "initialize")).value("error").toObject().value("code").toInt(),
             int(LspServer::InvalidRequest));
    session.send(notification("exit"));
    QCOMPARE(session.server.exitStatus(), 1);
}

// A body above the bound is counted through, never gathered: the bytes held stay a small
// piece of it however long it is.
void TestLspServer::overLongMessageIsNeverHeld()
{
    LspFraming framing(1024);
    const QByteArray header = "Content-Length: 100000000\r\n\r\n";
    framing.feed(header.constData(), header.size());
    LspFraming::Frame frame;
    QVERIFY(framing.next(&frame));
    QVERIFY(frame.isError);
    const QByteArray piece(65536, 'a');
    for (int i = 0; i < 1525; ++i)
        framing.feed(piece.constData(), piece.size());
    QVERIFY(!framing.next(&frame));
    // 100,000,000 bytes: what is left of the body, then the next message.
    const QByteArray rest = QByteArray(100000000 - 1525 * 65536, 'a') + request(1, "shutdown");
    framing.feed(rest.constData(), rest.size());
    QVERIFY(framing.next(&frame));
    QVERIFY(!frame.isError);
    QVERIFY(frame.body.contains("shutdown"));
}

void TestLspServer::programExitStatus_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    const QByteArray start = request(1, "initialize") + notification("initialized");
    QTest::newRow("exit after shutdown") << start + request(2, "shutdown") + notification("exit") << 0;
    QTest::newRow("shutdown and exit with params null")
        << start + message({{"id", 2}, {"method", "shutdown"}, {"params", QJsonValue::Null}})
               + message({{"method", "exit"}, {"params", QJsonValue::Null}})
        << 0;
    QTest::newRow("exit without shutdown") << start + notification("exit") << 1;
    QTest::newRow("input closed without exit") << start << 1;
    QTest::newRow("exit before initialize") << notification("exit") << 1;
    // clang-format on
}

void TestLspServer::programExitStatus()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QCOMPARE(lspProgram(input).status, status);
}

// Standard output holds the protocol's messages and nothing else, even on bad input, which
// is told on standard error.
void TestLspServer::programWritesOnlyMessages()
{
    const Run run = lspProgram(request(1, "initialize") + frame("{nada") + open("abc\n") + request(2, "shutdown")
                               + notification("exit"));
    QCOMPARE(run.status, 0);
    // Every byte is part of a message (what is left over would read as an error).
    QByteArray rest = run.out;
    QStringList seen;
    for (const QJsonObject &answer : messages(run.out)) {
        const QByteArray framed = frame(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        QVERIFY(rest.startsWith(framed.left(16)));
        rest.remove(0, framed.size());
        seen << answer.value("id").toVariant().toString() + answer.value("method").toString()
                    + QString::number(answer.value("error").toObject().value("code").toInt());
    }
    QCOMPARE(rest, QByteArray());
    QCOMPARE(seen.mid(0, 2), (QStringList{"10", "-32700"}));
    QVERIFY(seen.contains("20"));
    QVERIFY(run.err.startsWith("qcfc lsp: JSON no v"));
    QCOMPARE(lspProgram({}, {"lsp", "--stdio", "--help"}).status, 0);
    QCOMPARE(lspProgram({}, {"lsp", "escena.qcf"}).status, 2);
}

QTEST_APPLESS_MAIN(TestLspServer)
#include "tst_lspserver.moc"
