// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc with file names that are not UTF-8: every name it is given opens, as the system's
// bytes, and its messages show such bytes escaped. The names are written in bash as $'…',
// since a QProcess argument would be a QString, which cannot hold them.
#include "qcfcrun.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

class TestQcfcFileNames : public QObject
{
    Q_OBJECT
private slots:
    void everyNameOpens_data();
    void everyNameOpens();
};

void TestQcfcFileNames::everyNameOpens_data()
{
    // clang-format off
    QTest::addColumn<QString>("script"); // run in a folder holding $'bad\xff\xfe.qcf'
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString verified = QString::fromUtf8("Analizando...\nVerificado... OK.\n");
    QTest::newRow("check") << "\"$0\" check $'bad\\xff\\xfe.qcf'" << 0 << verified << "";
    QTest::newRow("check, absolute") << "\"$0\" check \"$PWD\"/$'bad\\xff\\xfe.qcf'" << 0 << verified << "";
    QTest::newRow("upload --dry-run")
        << "\"$0\" upload --dry-run --network 127.0.1. $'bad\\xff\\xfe.qcf' | tail -n 1" << 0
        << "127.0.1.5 /endprog 0\n" << "";
    QTest::newRow("--state-out, then --changed")
        << "\"$0\" upload --network 127.0.1. --state-out $'estado\\xfe.json' $'bad\\xff\\xfe.qcf' > /dev/null &&"
           " \"$0\" upload --network 127.0.1. --changed $'estado\\xfe.json' $'bad\\xff\\xfe.qcf' | grep -o 'ha cambiado'"
        << 0 << "ha cambiado\n" << "";
    QTest::newRow("map -o") << "\"$0\" map -o $'mapa\\xff.svg' $'bad\\xff\\xfe.qcf' && grep -o '<title>[^<]*</title>' $'mapa\\xff.svg'"
        << 0 << "<title>bad\\xff\\xfe.qcf</title>\n" << "";
    QTest::newRow("table-html") << "\"$0\" map --format table-html $'bad\\xff\\xfe.qcf' | grep -o '<title>.*</title>'"
        << 0 << "<title>bad\\xff\\xfe.qcf</title>\n" << "";
    // Shown escaped, to a pipe as on a terminal.
    QTest::newRow("missing") << "\"$0\" check $'bad\\xff.qcf'" << 2 << ""
        << QString::fromUtf8("qcfc: No se pudo abrir «bad\\xff.qcf»: no existe el archivo o el directorio.\n");
    QTest::newRow("over the rules") << "\"$0\" check $'bad\\xff\\xfe.qcf' >> $'bad\\xff\\xfe.qcf'" << 2 << ""
        << QString::fromUtf8("qcfc: no se escribe la salida estándar: es el mismo archivo que el documento de "
                             "reglas «bad\\xff\\xfe.qcf», que se perdería\n");
    QTest::newRow("-o over the rules") << "\"$0\" map -o $'bad\\xff\\xfe.qcf' $'bad\\xff\\xfe.qcf'" << 2 << ""
        << QString::fromUtf8("qcfc: no se escribe «bad\\xff\\xfe.qcf»: es el mismo archivo que el documento de "
                             "reglas «bad\\xff\\xfe.qcf», que se perdería\n");
    // clang-format on
}

void TestQcfcFileNames::everyNameOpens()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // QTemporaryDir would not find these names to remove them.
    const auto removeNames = qScopeGuard([&dir] { shell(QStringLiteral("rm -r \"$1\"/*"), {dir.path()}); });
    const QByteArray rules = "5->t1:7\n";
    const QString setUp = QStringLiteral("cd \"$1\" && printf '%s' \"$2\" > $'bad\\xff\\xfe.qcf' && ");
    const Run run = shell(setUp + script, {dir.path(), QString::fromLatin1(rules)});
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.status, status);
    const Run kept = shell(QStringLiteral("cat \"$1\"/$'bad\\xff\\xfe.qcf'"), {dir.path()});
    QCOMPARE(kept.out.toLatin1(), rules);
}

QTEST_APPLESS_MAIN(TestQcfcFileNames)
#include "tst_qcfcfilenames.moc"
