// SPDX-License-Identifier: GPL-3.0-or-later
// The language reference against the program: its name tables, its examples and error
// messages, the manual pages and window reference made from it, and the example installations.
#include "docs/tool/htmlwriter.h"
#include "docs/tool/markdownpage.h"
#include "docs/tool/referenceentries.h"
#include "language/blockdiagnostics.h"
#include "language/faulttable.h"
#include "language/nametables.h"
#include "docs/tool/roffwriter.h"
#include "referencepages.h"
#include "language/routingcheck.h"
#include "language/ruledocument.h"
#include "language/verifier.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestReference : public QObject
{
    Q_OBJECT
private slots:
    void pagesAreReadWhole_data();
    void pagesAreReadWhole();
    void nameTablesAreTheProgramTables_data();
    void nameTablesAreTheProgramTables();
    void manualPagesAndWindowShowEveryNameWithItsCode_data();
    void manualPagesAndWindowShowEveryNameWithItsCode();
    void examplesShowWhatTheProgramDoes_data();
    void examplesShowWhatTheProgramDoes();
    void everyErrorMessageIsExplained_data();
    void everyErrorMessageIsExplained();
    void lineEndsAreTheOnesListed_data();
    void lineEndsAreTheOnesListed();
    void exampleInstallations_data();
    void exampleInstallations();
    void readmeGuideIsThePageGuide();
    void openLinksCarryTheExactText_data();
    void openLinksCarryTheExactText();
    void roffKeepsTextLiteral();
};

void TestReference::pagesAreReadWhole_data()
{
    // clang-format off
    QTest::addColumn<QString>("page");
    for (const auto &page : pages)
        QTest::newRow(qPrintable(page.first)) << page.first;
    // clang-format on
}

// Everything in a page is within the part of Markdown the converter reads, and it names
// its manual page.
void TestReference::pagesAreReadWhole()
{
    QFETCH(QString, page);
    const MarkdownPage read = readPage(page);
    QCOMPARE(read.problems, QStringList());
    for (const char *field : {"man-name", "man-name-heading", "man-section", "man-date", "man-manual"})
        QVERIFY2(!read.fields.value(field).isEmpty(), field);
    QCOMPARE(read.fields.value("man-section"), QStringLiteral("5"));
    QVERIFY(read.fields.value("man-name").startsWith("qcf - "));
}

void TestReference::nameTablesAreTheProgramTables_data()
{
    // clang-format off
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("names");
    for (const auto &page : pages) {
        QTest::newRow(qPrintable(page.first + " sensors")) << page.first << "sensors" << NameTables::sensors();
        QTest::newRow(qPrintable(page.first + " english-actions"))
            << page.first << "english-actions" << NameTables::englishActions();
        QTest::newRow(qPrintable(page.first + " spanish-actions"))
            << page.first << "spanish-actions" << NameTables::spanishActions();
    }
    // clang-format on
}

// Each table of names lists exactly the program's table, in its order, each name with its
// position as its code.
void TestReference::nameTablesAreTheProgramTables()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    QFETCH(QStringList, names);
    QVector<MarkdownPage::Block> tables;
    for (const MarkdownPage::Block &block : readPage(page).blocks) {
        if (block.tags.value("names") == tag)
            tables << block;
    }
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first().kind, MarkdownPage::Block::Kind::Table);
    QStringList listed;
    const QVector<QStringList> rows = tables.first().rows.mid(1);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).at(0), QString::number(i));
        listed << MarkdownPage::plain(rows.at(i).at(1));
    }
    QCOMPARE(listed, names);
}

void TestReference::manualPagesAndWindowShowEveryNameWithItsCode_data()
{
    // clang-format off
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("row");
    // A table row: the code, then the name (bold and never hyphenated in roff, a link that
    // inserts it in the window).
    const auto add = [](const QString &name, int code) {
        for (const auto &page : pages)
            QTest::addRow("%s %s", qPrintable(page.second), qPrintable(name))
                << page.second << QStringLiteral("%1\t\\fB\\%%2\\fR\t").arg(code).arg(name);
        QTest::addRow("window %s", qPrintable(name))
            << "docs/lenguaje.html"
            << QStringLiteral("<td>%1</td><td><a href=\"insertar:%2\"><span style=\"font-family: monospace; white-space: nowrap\">%2</span></a></td>")
                   .arg(code)
                   .arg(name);
    };
    for (const QStringList *list : {&NameTables::sensors(), &NameTables::englishActions(), &NameTables::spanishActions()}) {
        for (int code = 0; code < list->size(); ++code)
            add(list->at(code), code);
    }
    // clang-format on
}

void TestReference::manualPagesAndWindowShowEveryNameWithItsCode()
{
    QFETCH(QString, output);
    QFETCH(QString, row);
    // Where a name is first listed it carries its anchor too (anchorsAreOnePlaceEach).
    static const QRegularExpression anchor(QStringLiteral("<a name=\"[^\"]*\"></a>"));
    QVERIFY2(readText(buildDir + "/" + output).remove(anchor).contains(row), qPrintable(row));
}

void TestReference::examplesShowWhatTheProgramDoes_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the console block after it; null when there is none
    for (const auto &page : pages) {
        const QVector<MarkdownPage::Block> blocks = readPage(page.first).blocks;
        for (int i = 0; i < blocks.size(); ++i) {
            const MarkdownPage::Block &block = blocks.at(i);
            if (block.kind != MarkdownPage::Block::Kind::Code || !block.info.startsWith("qcf"))
                continue;
            // Its console block is the next one, unless another example comes first.
            QString shown;
            for (int j = i + 1; j < blocks.size(); ++j) {
                const MarkdownPage::Block &next = blocks.at(j);
                if (next.kind == MarkdownPage::Block::Kind::Code && next.info.startsWith("qcf"))
                    break;
                if (next.kind == MarkdownPage::Block::Kind::Code && next.info == "console") {
                    shown = next.text();
                    break;
                }
            }
            QTest::addRow("%s:%d %s", qPrintable(page.first), block.sourceLine, qPrintable(block.info))
                << block.info << block.text() << shown;
        }
    }
    // clang-format on
}

// "qcf" verifies; "qcf-error" fails with the message shown; "qcf-warning" verifies with the
// warnings shown; "qcf-upload" is what qcfc upload --dry-run prints for it, to the letter.
void TestReference::examplesShowWhatTheProgramDoes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const VerificationResult result = Verifier::verify(text);
    if (kind == "qcf") {
        QVERIFY2(!result.error, qPrintable(result.message));
        return;
    }
    QVERIFY2(!shown.isNull(), "no console block shows what it gives");
    if (kind == "qcf-error") {
        QVERIFY(result.error);
        QCOMPARE(result.message + '\n', shown);
    } else if (kind == "qcf-warning") {
        QVERIFY2(!result.error, qPrintable(result.message));
        QCOMPARE(warningLines(text) + '\n', shown);
    } else if (kind == "qcf-upload") {
        QTemporaryDir dir;
        QFile file(dir.filePath("ejemplo.qcf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text.toUtf8()) == text.toUtf8().size());
        file.close();
        QProcess qcfc;
        qcfc.start(QUIMBELO_BIN_DIR "/qcfc", {"upload", "--dry-run", "--network", "192.168.1.", file.fileName()});
        QVERIFY(qcfc.waitForFinished(60000));
        QCOMPARE(qcfc.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(qcfc.readAllStandardOutput()), shown);
    } else {
        QFAIL(qPrintable("unknown kind of example: " + kind));
    }
}

void TestReference::everyErrorMessageIsExplained_data()
{
    // clang-format off
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("parts");
    // Every literal that starts a console error, in the sources of the language and of the
    // upload's transcript; "%1" stands for what the program fills in.
    static const QRegularExpression literal(QStringLiteral("\"(Error: [^\"]*)\""));
    QStringList messages;
    for (const QString room : {"language", "upload"}) {
        for (const QString &file : QDir(sourceDir + "/" + room).entryList({"*.cpp"}, QDir::Files)) {
            auto matches = literal.globalMatch(readText(sourceDir + "/" + room + "/" + file));
            while (matches.hasNext())
                messages << matches.next().captured(1).remove("\\n");
        }
    }
    messages.removeDuplicates();
    QVERIFY(messages.size() >= 18);
    for (const auto &page : pages) {
        for (const QString &message : qAsConst(messages)) {
            QStringList parts = message.split("%1");
            for (QString &part : parts)
                part = part.trimmed();
            QTest::addRow("%s %s", qPrintable(page.first), qPrintable(message)) << page.first << parts;
        }
    }
    // clang-format on
}

// The rule errors each have a section of their own, headed by the message; the upload's
// errors are named in the section about uploading.
void TestReference::everyErrorMessageIsExplained()
{
    QFETCH(QString, page);
    QFETCH(QStringList, parts);
    const QString text = pageText(page);
    for (const QString &part : parts)
        QVERIFY2(text.contains(part), qPrintable(part));
}

void TestReference::lineEndsAreTheOnesListed_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("paragraph"); // how the sentence starts
    QTest::newRow("lenguaje.md") << "lenguaje.md" << QString::fromUtf8("Cuidado con la última");
    QTest::newRow("language.md") << "language.md"
                                 << "Beware of the last kind";
}

// Every character the page says ends a line does, and those are all the verification's: a
// rule after each is a rule of its own.
void TestReference::lineEndsAreTheOnesListed()
{
    QFETCH(QString, page);
    QFETCH(QString, paragraph);
    QString sentence;
    for (const MarkdownPage::Block &block : readPage(page).blocks) {
        if (block.kind == MarkdownPage::Block::Kind::Paragraph && block.lines.first().startsWith(paragraph))
            sentence = block.lines.join(' ');
    }
    QVERIFY(!sentence.isEmpty());
    QList<char16_t> listed = {u'\n', u'\r'};
    static const QRegularExpression code(QStringLiteral("U\\+([0-9A-F]{4})(?: (?:a|to) U\\+([0-9A-F]{4}))?"));
    auto matches = code.globalMatch(sentence);
    while (matches.hasNext()) {
        const QRegularExpressionMatch found = matches.next();
        const int first = found.captured(1).toInt(nullptr, 16);
        const int last = found.captured(2).isEmpty() ? first : found.captured(2).toInt(nullptr, 16);
        for (int c = first; c <= last; ++c)
            listed << char16_t(c);
    }
    QCOMPARE(listed.size(), 10);
    for (int c = 0; c < 0x3000; ++c) {
        const QString text = "5->t1:7" + QString(QChar(c)) + "7<-t1:5@Vol";
        const VerificationResult result = Verifier::verify(text);
        const bool splits = !result.error && Verifier::verify("hola" + QString(QChar(c)) + "5->t1:7").error
                         && Verifier::verify("hola" + QString(QChar(c)) + "5->t1:7").message.contains("\"hola\"");
        QVERIFY2(splits == listed.contains(char16_t(c)), qPrintable(QString::number(c, 16)));
    }
}

void TestReference::exampleInstallations_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    const QStringList files = exampleFiles();
    QVERIFY(files.size() >= 4);
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << name;
    // clang-format on
}

// Each example verifies without a routing warning, says first what it does, and both pages
// list it.
void TestReference::exampleInstallations()
{
    QFETCH(QString, name);
    const QString text = readText(sourceDir + "/examples/" + name);
    const VerificationResult result = Verifier::verify(text);
    QVERIFY2(!result.error, qPrintable(result.message));
    QVERIFY(!result.keylist.empty());
    QCOMPARE(warningLines(text), QString());
    QVERIFY(text.startsWith("# "));
    QVERIFY(text.section('\n', 0, 0).contains(':'));
    for (const auto &page : pages)
        QVERIFY2(pageText(page.first).contains("- `" + name + "`: "), qPrintable(page.first));
}

void TestReference::readmeGuideIsThePageGuide()
{
    const QString guide = section(pageText("language.md"), "## First installation");
    QVERIFY(guide.size() > 1000);
    QCOMPARE(section(readText(sourceDir + "/README.md"), "## First installation"), guide);
}

void TestReference::openLinksCarryTheExactText_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::newRow("rules") << "5->t1:7\n7<-t1:5@Vol[10,100]\n";
    QTest::newRow("comment with hash and quotes") << "# \"sala\" #2 %20 & <b>\n5->t1:7 # a?b\n";
    QTest::newRow("accents and separators") << QString::fromUtf8("# acción\u2028\tfin\r\n");
    QTest::newRow("empty") << "";
    // clang-format on
}

// The window's "Abrir como documento nuevo" opens exactly the example shown, whatever it
// holds, through the link the browser hands back.
void TestReference::openLinksCarryTheExactText()
{
    QFETCH(QString, text);
    const QUrl link(HtmlWriter::openLink(text));
    QCOMPARE(HtmlWriter::openedText(link).value_or("<not an open link>"), text);
    QVERIFY(!HtmlWriter::openedText(QUrl("insertar:t1")));
}

void TestReference::roffKeepsTextLiteral()
{
    const MarkdownPage page = MarkdownPage::parse(
        "<!-- man-name: qcf - x -->\n<!-- man-name-heading: NAME -->\n## Uno\n"
        "A `5->t1:7` and C:\\dir.\n.dot 'quote'\n\n"
        "```qcf\n.5->t1:7\n\n'x\n```\n");
    QCOMPARE(page.problems, QStringList());
    const QString roff = RoffWriter::write(page, "docs/x.md", "1.0");
    QVERIFY(roff.startsWith("'\\\" t\n"));
    QVERIFY(roff.contains(".SH NAME\nqcf \\- x\n.SH UNO\n"));
    QVERIFY(roff.contains("A \\fB\\%5\\->t1:7\\fR and C:\\edir.\n\\&.dot 'quote'\n"));
    QVERIFY(roff.contains(".nf\n\\&.5\\->t1:7\n\\&\n\\(aqx\n.fi\n"));
    // A look-alike or invisible character a slip quotes keeps a fallback where a font lacks it.
    const MarkdownPage slips = MarkdownPage::parse(QString::fromUtf8(
        "<!-- man-name: qcf - x -->\n<!-- man-name-heading: NAME -->\n## Uno\n\n| a | b |\n|---|---|\n"
        "| `5->t1\uFF1A7` | `Vol\u200B` \u00E1 \u2014 |\n"));
    const QString fallbacks = RoffWriter::write(slips, "docs/x.md", "1.0");
    QVERIFY(fallbacks.contains(".fchar \\[uFF1A] :\n.fchar \\[u200B] \\&\n"));
    QCOMPARE(fallbacks.count(".fchar"), 2);
}

QTEST_APPLESS_MAIN(TestReference)
#include "tst_reference.moc"
