// SPDX-License-Identifier: GPL-3.0-or-later
// The reference's entries: each error and warning headed by its code, anchors that are one
// place each, the index, and the common mistakes held to the hints' table of slips.
#include "docs/tool/htmlwriter.h"
#include "docs/tool/markdownpage.h"
#include "docs/tool/referenceentries.h"
#include "language/blockdiagnostics.h"
#include "language/faulttable.h"
#include "language/nametables.h"
#include "docs/tool/roffwriter.h"
#include "referencepages.h"
#include "slipcases.h"
#include "language/routingcheck.h"
#include "language/ruledocument.h"
#include "language/verifier.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The reference's web pages: the one the build makes, and both where the package puts them.
QStringList htmlOutputs()
{
    return {buildDir + "/docs/lenguaje.html", QUIMBELO_BIN_DIR "/" QUIMBELO_DOC_FROM_BIN "/lenguaje.html",
            QUIMBELO_BIN_DIR "/" QUIMBELO_DOC_FROM_BIN "/language.html"};
}

QStringList captured(const QString &html, const QString &pattern)
{
    QStringList found;
    auto matches = QRegularExpression(pattern).globalMatch(html);
    while (matches.hasNext())
        found << matches.next().captured(1);
    return found;
}

} // namespace

class TestReferenceEntries : public QObject
{
    Q_OBJECT
private slots:
    void everyCodeHeadsItsEntry_data();
    void everyCodeHeadsItsEntry();
    void anchorsAreOnePlaceEach_data();
    void anchorsAreOnePlaceEach();
    void indexListsEveryNameAndMessage_data();
    void indexListsEveryNameAndMessage();
    void commonMistakesAreTheHintsCommonSlips_data();
    void commonMistakesAreTheHintsCommonSlips();
};

void TestReferenceEntries::everyCodeHeadsItsEntry_data()
{
    // clang-format off
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("code");
    for (const auto &page : pages) {
        for (const FaultTable::Entry *entry = FaultTable::begin(); entry != FaultTable::end(); ++entry) {
            // The code, then the message, with N for the line's number.
            QString heading = QString::fromUtf8(entry->sentence).section("%1", 0, 0);
            if (entry->carriesLine)
                heading += 'N';
            QTest::addRow("%s %s", qPrintable(page.first), entry->code)
                << page.first << page.second << QStringLiteral("### %1: %2").arg(entry->code, heading)
                << QString::fromLatin1(entry->code);
        }
        for (const FaultTable::WarningEntry *entry = FaultTable::warningsBegin(); entry != FaultTable::warningsEnd(); ++entry) {
            const QString code = QString::fromLatin1(entry->code);
            QTest::addRow("%s %s", qPrintable(page.first), qPrintable(code))
                << page.first << page.second << QString::fromUtf8("### %1: aviso: línea N: ").arg(code) << code;
        }
    }
    // clang-format on
}

// Each error and warning has its entry, headed by its code and message, once in the page; it
// reaches the manual page, and the window's reference and the web page give it its code as
// its anchor.
void TestReferenceEntries::everyCodeHeadsItsEntry()
{
    QFETCH(QString, page);
    QFETCH(QString, manual);
    QFETCH(QString, heading);
    QFETCH(QString, code);
    const QString text = pageText(page);
    QVERIFY2(text.count("\n" + heading) == 1, qPrintable(heading));
    QVERIFY2(text.count(QStringLiteral("\n### %1: ").arg(code)) == 1, qPrintable(code));
    QVERIFY(readText(buildDir + "/" + manual).contains(".SS " + QString(code).replace("-", "\\-") + ": "));
    const QString anchor = QStringLiteral("<a name=\"%1\"></a>").arg(code);
    QVERIFY(readText(buildDir + "/docs/lenguaje.html").contains(anchor));
    const QString webPage = page == "lenguaje.md" ? "lenguaje.html" : "language.html";
    QVERIFY(readText(QUIMBELO_BIN_DIR "/" QUIMBELO_DOC_FROM_BIN "/" + webPage).contains(anchor));
}

void TestReferenceEntries::anchorsAreOnePlaceEach_data()
{
    QTest::addColumn<QString>("html");
    for (const QString &path : htmlOutputs())
        QTest::newRow(qPrintable(QFileInfo(path).dir().dirName() + "/" + QFileInfo(path).fileName())) << path;
}

// No two places share an anchor, and every link inside the page leads to one.
void TestReferenceEntries::anchorsAreOnePlaceEach()
{
    QFETCH(QString, html);
    const QString text = readText(html);
    const QStringList anchors = captured(text, QStringLiteral("<a name=\"([^\"]*)\">"));
    QVERIFY(anchors.size() > 60);
    QCOMPARE(QSet<QString>(anchors.begin(), anchors.end()).size(), anchors.size());
    for (const QString &target : captured(text, QStringLiteral("<a href=\"#([^\"]*)\">")))
        QVERIFY2(anchors.contains(target), qPrintable(target));
}

void TestReferenceEntries::indexListsEveryNameAndMessage_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("item");
    for (const QString &path : htmlOutputs()) {
        const QString page = QFileInfo(path).fileName() == "language.html" ? "language.md" : "lenguaje.md";
        const QString name = QFileInfo(path).dir().dirName() + "/" + QFileInfo(path).fileName();
        for (const QStringList *list :
             {&NameTables::sensors(), &NameTables::englishActions(), &NameTables::spanishActions()}) {
            for (const QString &each : *list)
                QTest::addRow("%s %s", qPrintable(name), qPrintable(each))
                    << path << QStringLiteral("<a href=\"#%1\">%1</a><br>").arg(each);
        }
        const ReferenceEntries entries(readPage(page));
        for (const ReferenceEntries::Entry &entry : entries.entries())
            QTest::addRow("%s %s", qPrintable(name), qPrintable(entry.code))
                << path
                << QStringLiteral("<a href=\"#%1\">%2</a><br>")
                       .arg(entry.code, (entry.code + ": " + entry.message).toHtmlEscaped());
    }
}

// The index, after the last section, leads to every name's row and every message's entry.
void TestReferenceEntries::indexListsEveryNameAndMessage()
{
    QFETCH(QString, html);
    QFETCH(QString, item);
    const QString text = readText(html);
    const int index = int(text.lastIndexOf("<h2>"));
    QVERIFY2(text.indexOf(item, index) > index, qPrintable(item));
}

void TestReferenceEntries::commonMistakesAreTheHintsCommonSlips_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    QTest::newRow("lenguaje.md") << "lenguaje.md" << QString::fromUtf8("Errores frecuentes");
    QTest::newRow("language.md") << "language.md"
                                 << "Common mistakes";
}

// The section lists exactly the slips the hints' table marks common, in its order, each with
// the line its hint's fix gives (or, where the hint offers choices, a line that verifies).
void TestReferenceEntries::commonMistakesAreTheHintsCommonSlips()
{
    QFETCH(QString, page);
    QFETCH(QString, heading);
    const QVector<MarkdownPage::Block> blocks = readPage(page).blocks;
    const MarkdownPage::Block *table = nullptr;
    for (int i = 0; i < blocks.size() && !table; ++i) {
        if (blocks.at(i).kind == MarkdownPage::Block::Kind::Heading && blocks.at(i).lines.first() == heading) {
            for (int j = i + 1; j < blocks.size() && blocks.at(j).kind != MarkdownPage::Block::Kind::Heading; ++j) {
                if (blocks.at(j).kind == MarkdownPage::Block::Kind::Table)
                    table = &blocks.at(j);
            }
        }
    }
    QVERIFY2(table, qPrintable(heading));
    const auto code = [](const QString &cell) {
        const MarkdownPage::Spans spans = MarkdownPage::spans(cell);
        return spans.size() == 1 && spans.first().kind == MarkdownPage::Span::Kind::Code ? spans.first().text
                                                                                         : "<not one code span>";
    };
    QStringList listed;
    for (int r = 1; r < table->rows.size(); ++r) {
        const QString slip = code(table->rows.at(r).at(0));
        const QString mended = code(table->rows.at(r).at(1));
        listed << slip;
        QVERIFY2(Verifier::verify(slip).error, qPrintable(slip));
        const VerificationResult result = Verifier::verify(mended);
        QVERIFY2(!result.error, qPrintable(mended + ": " + result.message));
        for (const SlipCase &each : slipCases) {
            if (each.common && QString::fromUtf8(each.line) == slip && *each.fixed)
                QCOMPARE(mended, QString::fromUtf8(each.fixed));
        }
    }
    QStringList common;
    for (const SlipCase &each : slipCases) {
        if (each.common)
            common << QString::fromUtf8(each.line);
    }
    QCOMPARE(listed, common);
}

QTEST_APPLESS_MAIN(TestReferenceEntries)
#include "tst_referenceentries.moc"
