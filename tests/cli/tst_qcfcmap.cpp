// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc map: the map as SVG, PNG, dot or a table, to standard output or a file; the map of an
// installation too dense to draw; a qcfc without its map program.
#include "installationtext.h"
#include "qcfcrun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <unistd.h>

class TestQcfcMap : public QObject
{
    Q_OBJECT
private slots:
    void map_data();
    void map();
    void mapToAFile();
    void controlsInTheNameOrRules_data();
    void controlsInTheNameOrRules();
    void mapOfADenseInstallation();
    void mapProgramMissing();

private:
    QTemporaryDir m_dir;
};

void TestQcfcMap::map_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("starts");
    QTest::newRow("svg by default") << QStringList{"map", data("example.qcf")} << 0 << "<?xml";
    QTest::newRow("dot") << QStringList{"map", "--format", "dot", data("example.qcf")} << 0 << "digraph mapa {";
    QTest::newRow("table") << QStringList{"map", "--format", "table-html", data("example.qcf")} << 0
                           << "<!DOCTYPE html>";
    QTest::newRow("rule error: no map") << QStringList{"map", data("crlf-range-error.qcf")} << 1 << "";
    QTest::newRow("unknown format") << QStringList{"map", "--format", "gif", data("example.qcf")} << 2 << "";
    QTest::newRow("unreadable") << QStringList{"map", "/nonexistent/x.qcf"} << 2 << "";
    // clang-format on
}

void TestQcfcMap::map()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, starts);
    const Run run = qcfc(arguments);
    QCOMPARE(run.status, status);
    if (status != 0) {
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        return;
    }
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(starts), qPrintable(run.out.left(200)));
    if (starts.startsWith("<?xml")) {
        QXmlStreamReader xml(run.out);
        int texts = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
                ++texts;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(texts, 4 * 2 + 4); // two lines per node, one label per edge
    }
}

void TestQcfcMap::mapToAFile()
{
    const QString png = m_dir.filePath("mapa.png");
    const Run run = qcfc({"map", "--format", "png", "-o", png, data("example.qcf")});
    QCOMPARE(run.status, 0);
    QFile file(png);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
    const Run refused = qcfc({"map", "-o", "/nonexistent/folder/mapa.svg", data("example.qcf")});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.err.contains("/nonexistent/folder/mapa.svg"));

    // A map file with a second name is written in place: both names show the new map.
    const QString svg = m_dir.filePath("mapa.svg");
    const QString other = m_dir.filePath("mapa-enlace.svg");
    writeFile(svg, "viejo");
    QCOMPARE(::link(QFile::encodeName(svg).constData(), QFile::encodeName(other).constData()), 0);
    QCOMPARE(qcfc({"map", "-o", svg, data("example.qcf")}).status, 0);
    QFile linked(other);
    QVERIFY(linked.open(QIODevice::ReadOnly));
    QVERIFY(linked.readAll().startsWith("<?xml"));

    // qcfc has no "Guardar como...": the message says only what is wrong.
    QVERIFY(QFile::setPermissions(svg, QFile::ReadOwner));
    const Run readOnly = qcfc({"map", "-o", svg, data("example.qcf")});
    QCOMPARE(readOnly.status, 2);
    QCOMPARE(readOnly.err,
             QString::fromUtf8("qcfc: No se pudo guardar «%1»: el archivo es de solo lectura.\n").arg(svg));
}

void TestQcfcMap::controlsInTheNameOrRules_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("svg") << "svg";
    QTest::newRow("table") << "table-html";
}

// A file's name and its rules go into the map's file as written, where XML forbids some
// characters outright: they are shown as the console shows them, and the file stays XML.
void TestQcfcMap::controlsInTheNameOrRules()
{
    QFETCH(QString, format);
    const QString rules = m_dir.filePath(QString::fromUtf8("n\x01\x1b\x0b\uFFFE.qcf"));
    writeFile(rules, "5->t1:7 # \x01\x1b\xef\xbf\xbf\n7<-t1:5@Vol\n");
    const Run run = qcfc({"map", "--format", format, rules});
    QCOMPARE(run.status, 0);
    QXmlStreamReader xml(run.out);
    QString title;
    QStringList details;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("td"))
            details << xml.attributes().value(QStringLiteral("title")).toString();
        if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(title, QStringLiteral("n\\x01\\x1b\\x0b\\ufffe.qcf"));
    if (format == QLatin1String("table-html"))
        QVERIFY2(details.value(0).endsWith(QStringLiteral("5->t1:7 # \\x01\\x1b\\uffff")),
                 qPrintable(details.value(0)));
}

// 80 devices all to all: no picture, which would take minutes and show a wall of arrows;
// the table, at once.
void TestQcfcMap::mapOfADenseInstallation()
{
    const QString rules = m_dir.filePath("denso.qcf");
    writeFile(rules, InstallationText::allToAll(80).toUtf8());
    for (const QString &format : {QStringLiteral("svg"), QStringLiteral("png")}) {
        const Run refused = qcfc({"map", "--format", format, "-o", m_dir.filePath("denso." + format), rules});
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.err,
                 QString::fromUtf8("qcfc: 6400 enlaces entre 80 dispositivos son demasiados para dibujarlos "
                                   "con claridad; --format table-html los da como tabla.\n"));
        QVERIFY(!QFile::exists(m_dir.filePath("denso." + format)));
    }
    const Run table = qcfc({"map", "--format", "table-html", rules});
    QCOMPARE(table.status, 0);
    QCOMPARE(table.out.count("<tr><th>"), 1 + 80); // the receivers, then one row per sender
    QCOMPARE(table.out.count(">t1</td>"), 6400);
}

// A qcfc copied away from its map program still checks, and says why it cannot draw.
void TestQcfcMap::mapProgramMissing()
{
    const QString alone = m_dir.filePath("solo/qcfc");
    QVERIFY(QDir().mkpath(m_dir.filePath("solo")));
    QVERIFY(QFile::copy(program, alone));
    QProcess process;
    process.start(alone, {"check", data("example.qcf")});
    QCOMPARE(finished(process).status, 0);
    process.start(alone, {"map", data("example.qcf")});
    const Run map = finished(process);
    QCOMPARE(map.status, 2);
    QVERIFY2(map.err.startsWith(QString::fromUtf8("qcfc: no se puede dibujar el mapa: ")), qPrintable(map.err));
    QVERIFY(map.out.isEmpty());
}

QTEST_APPLESS_MAIN(TestQcfcMap)
#include "tst_qcfcmap.moc"
