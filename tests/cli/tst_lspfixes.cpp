// SPDX-License-Identifier: GPL-3.0-or-later
// The language server's help on a line: the warnings of lines that look like rules and of
// mixed action lists, the quick fixes that mend an error or a warning, and each diagnostic's
// link to its entry in the reference.
#include "lspsession.h"

#include <QFileInfo>
#include <QtTest>

namespace {

QByteArray codeAction(int id, int line, const QJsonObject &context = {})
{
    const QJsonObject range{{"start", position(line, 0)}, {"end", position(line, 0)}};
    return request(id, "textDocument/codeAction",
                   {{"textDocument", QJsonObject{{"uri", uri}}}, {"range", range}, {"context", context}});
}

} // namespace

class TestLspFixes : public QObject
{
    Q_OBJECT
private slots:
    void linesOwnWarningsArePublished();
    void ruleLikeLineHasItsQuickFix();
    void diagnosticsLinkToTheirEntry();
    void quickFixMendsTheError();
    void quickFixesOfferChoices();
};

// A line that looks like a rule is warned of on its sign, with the arrow to write; a name of
// the other action list on the name; writing the arrow takes the first warning away.
void TestLspFixes::linesOwnWarningsArePublished()
{
    Session session;
    session.start();
    const QJsonArray warnings = diagnosticsIn(
        session.send(open(QString::fromUtf8("5->t1,t2:7\n5→t1:8\n7<-t1:5@Play\n7<-t2:5@Onda2\n7<-t1:5@Stop\n"))));
    QCOMPARE(warnings.size(), 2);
    const QJsonObject ruleLike = warnings.at(0).toObject();
    QCOMPARE(ruleLike.value("severity").toInt(), 2);
    QCOMPARE(ruleLike.value("code").toString(), QStringLiteral("rule-like"));
    QCOMPARE(rangeOf(ruleLike.value("range")), QStringLiteral("1:1-1:2"));
    QCOMPARE(ruleLike.value("message").toString(),
             QString::fromUtf8(
                 "parece una regla pero no tiene «->» ni «<-»: se ignora\nEscriba «->» en lugar de «→»."));
    const QJsonObject mixed = warnings.at(1).toObject();
    QCOMPARE(mixed.value("code").toString(), QStringLiteral("mixed-actions"));
    QCOMPARE(rangeOf(mixed.value("range")), QStringLiteral("3:8-3:13"));
    // "5->t1:8" sends to a device without a receive rule: a routing warning takes its place.
    const QJsonArray written = diagnosticsIn(session.send(change(2, 1, 1, 2, "->")));
    QCOMPARE(written.size(), 2);
    QCOMPARE(written.at(0).toObject().value("code").toString(), QStringLiteral("unheard"));
}

// The warning of a line that looks like a rule offers its arrow as the preferred quick fix;
// applied, the line is a rule and the warning goes.
void TestLspFixes::ruleLikeLineHasItsQuickFix()
{
    Session session;
    session.start();
    const QJsonArray published = diagnosticsIn(
        session.send(open(QString::fromUtf8("5->t1:7\n5−>t1:7\n7<-t1:5@Vol\n"))));
    QCOMPARE(published.size(), 1);
    const QJsonArray actions = session.ask(codeAction(2, 1)).value("result").toArray();
    QCOMPARE(actions.size(), 1);
    const QJsonObject action = actions.at(0).toObject();
    QCOMPARE(action.value("title").toString(), QString::fromUtf8("Corregir: «->» en lugar de «−>»"));
    QCOMPARE(action.value("isPreferred").toBool(), true);
    QCOMPARE(action.value("diagnostics").toArray(), QJsonArray{published.at(0)});
    const QJsonObject edit =
        action.value("edit").toObject().value("changes").toObject().value(uri).toArray().at(0).toObject();
    QCOMPARE(rangeOf(edit.value("range")), QStringLiteral("1:1-1:3"));
    QCOMPARE(edit.value("newText").toString(), QStringLiteral("->"));
    QCOMPARE(diagnosticsIn(session.send(change(2, 1, 1, 3, "->"))), QJsonArray());
}

// qcfc lsp links each diagnostic's code to its entry in the reference's web page, which the
// build folder holds where the package installs it from qcfc; the page has the anchor.
void TestLspFixes::diagnosticsLinkToTheirEntry()
{
    QProcess server;
    server.start(program, {"lsp"});
    server.write(request(1, "initialize") + notification("initialized") + open("5->t1:7\n7<-t1:5@Vox\n9<-t2:5@Vol\n"));
    QByteArray written;
    QJsonArray diagnostics;
    while (diagnostics.isEmpty() && server.waitForReadyRead(20000)) {
        written += server.readAllStandardOutput();
        for (const QJsonObject &each : messages(written)) {
            if (each.value("method").toString() == "textDocument/publishDiagnostics")
                diagnostics = each.value("params").toObject().value("diagnostics").toArray();
        }
    }
    server.write(request(2, "shutdown") + notification("exit"));
    server.closeWriteChannel();
    QVERIFY(server.waitForFinished(20000));
    QCOMPARE(server.exitCode(), 0);
    QStringList codes;
    for (const QJsonValue &each : qAsConst(diagnostics)) {
        const QString code = each.toObject().value("code").toString();
        codes << code;
        const QUrl href(each.toObject().value("codeDescription").toObject().value("href").toString());
        QCOMPARE(href.scheme(), QStringLiteral("file"));
        QCOMPARE(href.fragment(), code);
        QCOMPARE(QFileInfo(href.toLocalFile()).fileName(), QStringLiteral("lenguaje.html"));
        QFile page(href.toLocalFile());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(href.toString()));
        QVERIFY(page.readAll().contains("<a name=\"" + code.toLatin1() + "\"></a>"));
    }
    QCOMPARE(codes, (QStringList{"unheard", "action-name", "unfed"}));
    // A server given no page links nowhere.
    Session session;
    session.start();
    const QJsonArray plain = diagnosticsIn(session.send(open("7<-t1:5@Vox\n")));
    QCOMPARE(plain.size(), 1);
    QVERIFY(!plain.at(0).toObject().contains("codeDescription"));
}

// The error's one fix comes as a preferred quick fix with the diagnostic it mends; the edit
// applied as a client applies it, the error goes.
void TestLspFixes::quickFixMendsTheError()
{
    Session session;
    session.start();
    // The send rule's warning, that nobody hears it, is published too.
    const QJsonArray published = diagnosticsIn(session.send(open("5->t1:7\n7<-t1:5@Vol(10,100) # sala\n")));
    QCOMPARE(published.size(), 2);
    QCOMPARE(published.at(1).toObject().value("code").toString(), QStringLiteral("action-name"));
    const QJsonArray actions = session.ask(codeAction(2, 1)).value("result").toArray();
    QCOMPARE(actions.size(), 1);
    const QJsonObject action = actions.at(0).toObject();
    QCOMPARE(action.value("title").toString(), QString::fromUtf8("Corregir: escribir «Vol[10,100]»"));
    QCOMPARE(action.value("kind").toString(), QStringLiteral("quickfix"));
    QCOMPARE(action.value("isPreferred").toBool(), true);
    QCOMPARE(action.value("diagnostics").toArray(), QJsonArray{published.at(1)});
    const QJsonArray edits = action.value("edit").toObject().value("changes").toObject().value(uri).toArray();
    QCOMPARE(edits.size(), 1);
    const QJsonObject edit = edits.at(0).toObject();
    QCOMPARE(rangeOf(edit.value("range")), QStringLiteral("1:11-1:19"));
    QCOMPARE(edit.value("newText").toString(), QStringLiteral("[10,100]"));

    const QJsonArray after = diagnosticsIn(session.send(change(2, 1, 11, 19, edit.value("newText").toString())));
    QCOMPARE(after, QJsonArray());
    QCOMPARE(session.ask(codeAction(3, 1)).value("result").toArray(), QJsonArray());
    // A line with nothing wrong, and a client that asks only for other kinds, get none.
    QCOMPARE(session.ask(codeAction(4, 0)).value("result").toArray(), QJsonArray());
}

// A hint that names choices gives one quick fix per choice, none preferred; a hint without an
// edit gives none.
void TestLspFixes::quickFixesOfferChoices()
{
    Session session;
    session.start();
    session.send(open("7<-t1:5@Ganancia\n5->t8:7\n"));
    QStringList titles;
    for (const QJsonValue &action : session.ask(codeAction(2, 0)).value("result").toArray()) {
        titles << action.toObject().value("title").toString();
        QCOMPARE(action.toObject().value("isPreferred").toBool(), false);
    }
    QCOMPARE(titles, (QStringList{QString::fromUtf8("Corregir: «Vol1» en lugar de «Ganancia»"),
                                  QString::fromUtf8("Corregir: «Vol2» en lugar de «Ganancia»"),
                                  QString::fromUtf8("Corregir: «Vol3» en lugar de «Ganancia»")}));
    QCOMPARE(session.ask(codeAction(3, 1)).value("result").toArray(), QJsonArray());
    QCOMPARE(session.ask(codeAction(4, 0, {{"only", QJsonArray{"refactor"}}})).value("result").toArray(), QJsonArray());
}

QTEST_APPLESS_MAIN(TestLspFixes)
#include "tst_lspfixes.moc"
