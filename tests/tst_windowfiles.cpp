// SPDX-License-Identifier: GPL-3.0-or-later
// Documents in the window: new, open, save, save as, the unsaved-changes question.
#include "testwindow.h"

#include "ruleeditor.h"

#include <QTemporaryDir>

class TestWindowFiles : public QObject
{
    Q_OBJECT
private slots:
    void saveAs_data();
    void saveAs();
    void saveWithPathIsSilent();
    void failedSaveKeepsPathAndShowsBox();
    void openCrLf();
    void openInvalidBytesKeepsDocument();
    void openArgument();
    void unsavedChanges_data();
    void unsavedChanges();

private:
    QTemporaryDir m_dir;
};

void TestWindowFiles::saveAs_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("extension added") << "reglas" << "reglas.qcf";
    QTest::newRow("extension is case-sensitive") << "reglas.QCF" << "reglas.QCF.qcf";
    QTest::newRow("extension kept") << "otras.qcf" << "otras.qcf";
}

void TestWindowFiles::saveAs()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    writeFile(dir.filePath(written), "viejo\n"); // overwritten without a question of ours
    TestWindow window;
    window.editor->setPlainText("5->t1:7\n");
    window.savePaths << dir.filePath(chosen);
    QVERIFY(window.file_saveas());
    QCOMPARE(fileBytes(dir.filePath(written)), QByteArray("5->t1:7\n"));
    QCOMPARE(*window.path, dir.filePath(written));
    QCOMPARE(window.console->toPlainText(), "Archivo guardado como " + written + ".\n");
    QCOMPARE(shownTitle(window), written + " | Quimbelo Configurador");

    // A cancelled dialog changes nothing.
    QVERIFY(!window.file_saveas());
    QCOMPARE(*window.path, dir.filePath(written));
}

void TestWindowFiles::saveWithPathIsSilent()
{
    TestWindow window;
    window.savePaths << m_dir.filePath("silencio");
    window.editor->setPlainText("a b\n");
    QVERIFY(window.file_save());
    window.printerror("marca");
    const QString console = window.console->toPlainText();
    window.editor->moveCursor(QTextCursor::End);
    window.editor->insertPlainText("5->t1:7");
    QVERIFY(window.file_save());
    QCOMPARE(window.console->toPlainText(), console);
    QCOMPARE(fileBytes(m_dir.filePath("silencio.qcf")), QByteArray("a b\n5->t1:7"));
}

void TestWindowFiles::failedSaveKeepsPathAndShowsBox()
{
    TestWindow window;
    window.editor->setPlainText("x y");
    window.savePaths << m_dir.filePath("no/such/folder/reglas");
    QVERIFY(!window.file_saveas());
    QVERIFY(!window.path);
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains("no/such/folder/reglas.qcf"), qPrintable(box->text()));
    QVERIFY(!box->isModal());
    QCOMPARE(window.console->toPlainText(), QString());
}

void TestWindowFiles::openCrLf()
{
    const QString file = m_dir.filePath("windows.qcf");
    writeFile(file, "5->t1:7\r\n# hola\r\n");
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("5->t1:7\n# hola\n"));
    QCOMPARE(window.console->toPlainText(), QStringLiteral("Archivo windows.qcf cargado.\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("windows.qcf | Quimbelo Configurador"));
    QVERIFY(window.file_save());
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n# hola\n"));
}

void TestWindowFiles::openInvalidBytesKeepsDocument()
{
    const QString file = m_dir.filePath("binario.qcf");
    writeFile(file, "5->t1:7\n\xff\xfe\n");
    TestWindow window;
    window.editor->setPlainText("mi texto");
    window.editor->document()->setModified(false);
    window.printerror("consola");
    window.openPaths << file;
    window.file_open();
    QVERIFY(visibleCriticalBox(window));
    QVERIFY(visibleCriticalBox(window)->text().contains("binario.qcf"));
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("mi texto"));
    QCOMPARE(window.console->toPlainText(), QStringLiteral("consola\n"));
    QVERIFY(!window.path);
}

void TestWindowFiles::openArgument()
{
    const QString file = m_dir.filePath("argumento.qcf");
    writeFile(file, "5->t1:7\n");
    TestWindow window;
    window.open_arguments({file});
    QCOMPARE(window.editor->toPlainText(), QStringLiteral("5->t1:7\n"));
    TestWindow unreadable;
    unreadable.open_arguments({m_dir.filePath("no-existe.qcf")});
    QVERIFY(visibleCriticalBox(unreadable));
    QCOMPARE(unreadable.editor->toPlainText(), QString());
    QVERIFY(!unreadable.path);
}

void TestWindowFiles::unsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savePathGiven");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Guardar") << int(TestWindow::UnsavedAnswer::Save) << true << true;
    QTest::newRow("Guardar, then save dialog cancelled") << int(TestWindow::UnsavedAnswer::Save) << false << false;
    QTest::newRow("Descartar") << int(TestWindow::UnsavedAnswer::Discard) << false << true;
    QTest::newRow("Cancelar") << int(TestWindow::UnsavedAnswer::Cancel) << false << false;
}

void TestWindowFiles::unsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, savePathGiven);
    QFETCH(bool, goesOn);
    const QString file = m_dir.filePath(QString("cambios-%1-%2.qcf").arg(answer).arg(savePathGiven));

    // Nuevo.
    TestWindow window;
    window.editor->insertPlainText("5->t1:7");
    window.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        window.savePaths << file;
    window.file_new();
    QCOMPARE(window.questions, 1);
    QCOMPARE(window.editor->toPlainText().isEmpty(), goesOn);
    if (savePathGiven)
        QCOMPARE(fileBytes(file), QByteArray("5->t1:7"));

    // Closing the window.
    TestWindow closing;
    closing.editor->insertPlainText("a b");
    closing.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        closing.savePaths << file;
    QCOMPARE(closing.close(), goesOn);

    // Without changes nothing is asked.
    TestWindow clean;
    clean.file_new();
    clean.openPaths << QString();
    clean.file_open();
    QCOMPARE(clean.questions, 0);
    QVERIFY(clean.close());
}

QTEST_MAIN(TestWindowFiles)
#include "tst_windowfiles.moc"
