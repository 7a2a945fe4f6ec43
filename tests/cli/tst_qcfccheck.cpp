// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc check on real files: what it prints, alone, with --json and --warnings, and on a
// terminal, where control characters show escaped.
#include "faultcases.h"
#include "qcfcrun.h"

#include "base/version.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

class TestQcfcCheck : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void jsonNamesEachError_data();
    void jsonNamesEachError();
    void hintOnStandardError_data() { addFaultRows(); }
    void hintOnStandardError();
    void warnings();
    void terminalSeesControlCharactersEscaped();

private:
    QTemporaryDir m_dir;
};

void TestQcfcCheck::check_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::newRow("verified") << QStringList{"check", data("example.qcf")} << 0
                              << "Analizando...\nVerificado... OK.\n";
    QTest::newRow("verified json")
        << QStringList{"check", "--json", data("example.qcf")} << 0
        << "{\"ok\": true, \"send\": {\"5\": [[0, 129, 7, 7, 9, 12, 0, 0]]}, "
           "\"receive\": {\"7\": [[0, 5, 5, 10, 100]], \"9\": [[7, 5, 10, 255, 255]]}, \"keys\": [5, 7, 9]}\n";
    QTest::newRow("byte-order mark, 9 before 10 in json")
        << QStringList{"check", "--json", data("bom-ten-after-nine.qcf")} << 0
        << "{\"ok\": true, \"send\": {\"10\": [[0, 2, 3, 3, 0, 0, 0, 0]]}, "
           "\"receive\": {\"9\": [[0, 10, 5, 255, 255]]}, \"keys\": [9, 10]}\n";
    QTest::newRow("rule error after CR LF")
        << QStringList{"check", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("Analizando...\nError: ID destino debe estar entre 2 y 254. En la línea. 3 \"5->t1:1\"\n");
    QTest::newRow("rule error json has the line, column, code and hint")
        << QStringList{"check", "--json", data("crlf-range-error.qcf")} << 1
        << QString::fromUtf8("{\"ok\": false, \"error\": \"Error: ID destino debe estar entre 2 y 254. "
                             "En la línea. 3 \\\"5->t1:1\\\"\", \"line\": 3, "
                             "\"column\": 7, \"code\": \"destination-range\", "
                             "\"hint\": \"1 queda fuera: los destinos van del 2 al 254.\"}\n");
    QTest::newRow("rule error json has its one clear fix")
        << QStringList{"check", "--json", data("parentheses-mapping.qcf")} << 1
        << QString::fromUtf8("{\"ok\": false, \"error\": \"Error: la acción no es válida. En la línea 2 "
                             "\\\"7<-t1:5@Vol(10,100) # señal\\\"\", \"line\": 2, \"column\": 9, "
                             "\"code\": \"action-name\", \"hint\": \"El mapeo va entre corchetes: Vol[10,100].\", "
                             "\"fix\": {\"column\": 12, \"length\": 8, \"text\": \"[10,100]\"}}\n");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "qcfc " QUIMBELO_VERSION "\n";
    // clang-format on
}

void TestQcfcCheck::check()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    const Run run = qcfc(arguments);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    QCOMPARE(run.err, arguments.contains("--json") || status == 0
                          ? QString()
                          : QString::fromUtf8("ayuda: 1 queda fuera: los destinos van del 2 al 254.\n"));
}

void TestQcfcCheck::jsonNamesEachError_data()
{
    // clang-format off
    addFaultRows();
    // An ideographic space is trimmed off the destinations: three bytes, one character.
    QTest::newRow("column in characters") << "destination-range" << QString::fromUtf8("5->t1:\u3000[[300]]");
    // clang-format on
}

// Each kind of error in --json: the console's sentence, its code, and its line and column
// (characters from 1) on the part of the line it is about.
void TestQcfcCheck::jsonNamesEachError()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    const Annotated marked(line);
    const QString path = m_dir.filePath(QStringLiteral("fallo.qcf"));
    writeFile(path, marked.isMarked() ? "# primera\n" + marked.text.toUtf8() + '\n' : QByteArray());
    const Run console = qcfc({"check", path});
    const Run run = qcfc({"check", "--json", path});
    QCOMPARE(run.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(json.value("ok"), QJsonValue(false));
    QCOMPARE(json.value("code").toString(), code);
    QCOMPARE(QStringLiteral("Analizando...\n") + json.value("error").toString() + '\n', console.out);
    if (marked.isMarked()) {
        QCOMPARE(json.value("line").toInt(), 2);
        QCOMPARE(json.value("column").toInt(), marked.start + 1);
    } else {
        QVERIFY(!json.contains("line"));
        QVERIFY(!json.contains("column"));
    }
}

// After each kind of error, its hint on standard error as "ayuda: ...", the one --json gives
// as "hint"; standard output is the console's text alone, and --json writes nothing there.
void TestQcfcCheck::hintOnStandardError()
{
    QFETCH(QString, line);
    const Annotated marked(line);
    const QString path = m_dir.filePath(QStringLiteral("fallo.qcf"));
    writeFile(path, marked.isMarked() ? "# primera\n" + marked.text.toUtf8() + '\n' : QByteArray());
    const Run console = qcfc({"check", path});
    const Run json = qcfc({"check", "--json", path});
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(console.status, 1);
    QCOMPARE(console.out, QStringLiteral("Analizando...\n") + result.value("error").toString() + '\n');
    const QString hint = result.value("hint").toString();
    QCOMPARE(console.err, hint.isEmpty() ? QString() : QStringLiteral("ayuda: ") + hint + '\n');
    QCOMPARE(json.err, QString());
}

void TestQcfcCheck::warnings()
{
    const Run plain = qcfc({"check", data("routing.qcf")});
    const Run warned = qcfc({"check", "--warnings", data("routing.qcf")});
    QCOMPARE(warned.out, plain.out);
    QCOMPARE(warned.status, 0);
    QCOMPARE(plain.err, QString());
    QCOMPARE(warned.err, QString::fromUtf8(
                             "aviso: línea 2: el dispositivo 8 no tiene una regla de recepción para t2 de 6, así "
                             "que lo enviado se pierde (falta una regla como 8<-t2:6@Vol)\n"
                             "aviso: línea 4: el dispositivo 5 no envía ax al dispositivo 7, así que esta regla nunca "
                             "se activa (falta una regla de envío como 5->ax:7)\n"));

    // A line that looks like a rule and an action of the other list: warned of in line order
    // with the routing's, while the verification and standard output stay the same.
    const QString rules = m_dir.filePath("parecidas.qcf");
    writeFile(rules, QString::fromUtf8("5->t1,t2:7\n5−>t2:7\n7<-t1:5@Play\n7<-t2:5@Onda2\n7<-t1:5@Stop\n").toUtf8());
    const Run quiet = qcfc({"check", rules});
    const Run told = qcfc({"check", "--warnings", rules});
    QCOMPARE(quiet.out, QStringLiteral("Analizando...\nVerificado... OK.\n"));
    QCOMPARE(told.out, quiet.out);
    QCOMPARE(told.status, 0);
    QCOMPARE(quiet.err, QString());
    QCOMPARE(told.err,
             QString::fromUtf8("aviso: línea 2: parece una regla pero no tiene «->» ni «<-»: se ignora\n"
                               "aviso: línea 4: el documento mezcla acciones en inglés y en español: «Onda2» es de la "
                               "lista española (código 14) y «Play», de la inglesa; desde el código 13 las dos listas "
                               "difieren: en la inglesa, el 14 es «Freq2»\n"));

    // After an error, its hint comes first, then the warnings.
    const QString wrong = m_dir.filePath("mal.qcf");
    writeFile(wrong, "5->t1:7\n7<-t2:5@Vol\n9<-t9:5@Vol\n");
    const QStringList told2 = qcfc({"check", "--warnings", wrong}).err.split('\n');
    QVERIFY2(told2.value(0).startsWith(QString::fromUtf8("ayuda: «t9» no es un sensor.")), qPrintable(told2.value(0)));
    QVERIFY2(told2.value(1).startsWith(QString::fromUtf8("aviso: línea 1: ")), qPrintable(told2.value(1)));
}

// On a terminal (here the one `script` provides) control characters of a quoted line show
// escaped; into a file or a pipe the line is exact.
void TestQcfcCheck::terminalSeesControlCharactersEscaped()
{
    const QString rules = m_dir.filePath("colores.qcf");
    writeFile(rules, QString::fromUtf8("5->t1:7\n5->t1:\x1b[31mrojo\u202e\n").toUtf8());
    if (shell("command -v script > /dev/null").status != 0)
        QSKIP("skipped: needs script(1) for a terminal");
    const Run terminal = shell("script -qec \"$0 check $1\" /dev/null", {rules});
    QVERIFY2(terminal.out.contains(QStringLiteral("En la l\u00ednea 2 \"5->t1:\\x1b[31mrojo\\u202e\"")),
             qPrintable(terminal.out));
    const Run json = shell("script -qec \"$0 check --json $1\" /dev/null", {rules});
    QVERIFY2(json.out.contains(QStringLiteral("5->t1:\\u001b[31mrojo\\u202e")), qPrintable(json.out));
    const Run piped = qcfc({"check", rules});
    QVERIFY(piped.out.contains(QString::fromUtf8("5->t1:\x1b[31mrojo\u202e\"")));
    QCOMPARE(piped.status, 1);
}

QTEST_APPLESS_MAIN(TestQcfcCheck)
#include "tst_qcfccheck.moc"
