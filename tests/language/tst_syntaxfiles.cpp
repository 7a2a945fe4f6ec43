// SPDX-License-Identifier: GPL-3.0-or-later
// The word lists of the editors' syntax files (KSyntaxHighlighting and Vim) against the name
// tables, so that a name added to the language cannot be missing from either.
#include "language/nametables.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString readSource(const QString &path)
{
    QFile file(QStringLiteral(QUIMBELO_SOURCE_DIR "/resources/syntax/") + path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The "|"-separated names of an entity of the KSyntaxHighlighting definition; the whole
// document must be well-formed XML.
QStringList entityList(const QString &entity)
{
    QXmlStreamReader xml(readSource(QStringLiteral("qcf.xml")));
    QStringList names;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() != QXmlStreamReader::DTD)
            continue;
        for (const QXmlStreamEntityDeclaration &declaration : xml.entityDeclarations()) {
            if (declaration.name() == entity)
                names = declaration.value().toString().split(QLatin1Char('|'));
        }
    }
    if (xml.hasError())
        return {QStringLiteral("XML error: ") + xml.errorString()};
    return names;
}

// The quoted names of a list variable of the Vim syntax file ("let s:name = [...]"), whose
// lines may go on on lines starting with "\".
QStringList vimList(const QString &variable)
{
    QString script = readSource(QStringLiteral("vim/syntax/qcf.vim"));
    script.replace(QRegularExpression(QStringLiteral("\\n\\s*\\\\")), QString());
    const QRegularExpression let(QStringLiteral("^let s:%1 = \\[(.*)\\]$").arg(variable),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = let.match(script);
    if (!match.hasMatch())
        return {};
    QStringList names;
    QRegularExpressionMatchIterator quoted =
        QRegularExpression(QStringLiteral("'([^']*)'")).globalMatch(match.captured(1));
    while (quoted.hasNext())
        names << quoted.next().captured(1);
    return names;
}

} // namespace

class TestSyntaxFiles : public QObject
{
    Q_OBJECT
private slots:
    void wordLists_data();
    void wordLists();
};

void TestSyntaxFiles::wordLists_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Kate sensors") << entityList(QStringLiteral("sensors")) << NameTables::sensors();
    QTest::newRow("Kate English actions") << entityList(QStringLiteral("englishActions"))
                                          << NameTables::englishActions();
    QTest::newRow("Kate Spanish actions") << entityList(QStringLiteral("spanishActions"))
                                          << NameTables::spanishActions();
    QTest::newRow("Vim sensors") << vimList(QStringLiteral("sensors")) << NameTables::sensors();
    QTest::newRow("Vim English actions") << vimList(QStringLiteral("english_actions")) << NameTables::englishActions();
    QTest::newRow("Vim Spanish actions") << vimList(QStringLiteral("spanish_actions")) << NameTables::spanishActions();
    // clang-format on
}

void TestSyntaxFiles::wordLists()
{
    QFETCH(QStringList, found);
    QFETCH(QStringList, expected);
    QCOMPARE(found, expected);
}

QTEST_APPLESS_MAIN(TestSyntaxFiles)
#include "tst_syntaxfiles.moc"
