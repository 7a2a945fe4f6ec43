// SPDX-License-Identifier: GPL-3.0-or-later
// Documents in the window: new, open, save, save as, the unsaved-changes question.
#include "lockedfolder.h"
#include "testwindow.h"

#include "app/map/mapview.h"
#include "app/window/mapimageexport.h"
#include "app/window/opendialog.h"
#include "base/filename.h"
#include "app/editor/ruleeditor.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextBlock>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each slot drives a real TestWindow through one document operation and then checks what a user
// could notice: the bytes on disk, the editor's text, the console, the title and the message
// boxes. What the dialogs would return is queued beforehand in openPaths, savePaths and answers,
// so a slot must fill these before it calls file_open(), file_save(), file_saveas(), file_new() or
// close(). The questions counter tells how often the window asked about unsaved changes. Qt Test
// calls a slot once for each row of the function with the same name and the ending _data, and a
// slot builds its own windows, so no editor state passes between rows.
class TestWindowFiles : public QObject
{
    Q_OBJECT
private slots:
    void saveAs_data();
    void saveAs();
    void saveWithPathIsSilent();
    void failedSaveKeepsPathAndShowsBox();
    void savesInPlaceInALockedFolder();
    void openCrLf();
    void openInvalidBytesKeepsDocument();
    void openArgument();
    void namesThatAreNotUtf8Open();
    void unsavedChanges_data();
    void unsavedChanges();
    void openRefusesWhatIsNoDocument_data();
    void openRefusesWhatIsNoDocument();
    void exactTextSurvivesOpenEditVerifyAndSave();
    void emptyFileAndNewAreUnmodified();
    void outputsNeverGoOverTheDocument_data();
    void outputsNeverGoOverTheDocument();
    void savingUnderAnotherNameOfItsFile();

private:
    // One folder for the whole run, since Qt Test runs all slots on one object. Slots that write
    // here use file names of their own; those whose rows would reuse a name make a local
    // QTemporaryDir instead.
    QTemporaryDir m_dir;
};

// The suffix test respects case: "reglas.QCF" does not count as having the extension and becomes
// "reglas.QCF.qcf", while "otras.qcf" stays as it is.
void TestWindowFiles::saveAs_data()
{
    // clang-format off
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("extension added") << "reglas" << "reglas.qcf";
    QTest::newRow("extension is case-sensitive") << "reglas.QCF" << "reglas.QCF.qcf";
    QTest::newRow("extension kept") << "otras.qcf" << "otras.qcf";
    // clang-format on
}

void TestWindowFiles::saveAs()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    writeFile(dir.filePath(written), "viejo\n"); // overwritten without a question of ours
    TestWindow window;
    window.editor()->setPlainText("5->t1:7\n");
    // Only one path is queued, so the second file_saveas() below finds none and acts as a
    // cancelled dialog.
    window.savePaths << dir.filePath(chosen);
    QVERIFY(window.file_saveas());
    QCOMPARE(fileBytes(dir.filePath(written)), QByteArray("5->t1:7\n"));
    // The window must remember the name with the extension added, not the one chosen, or the next
    // plain save would go to a different file.
    QCOMPARE(*window.path(), dir.filePath(written));
    QCOMPARE(window.console()->toPlainText(), "Archivo guardado como " + written + ".\n");
    QCOMPARE(shownTitle(window), written + " | Quimbelo Configurador");

    // A cancelled dialog changes nothing.
    QVERIFY(!window.file_saveas());
    QCOMPARE(*window.path(), dir.filePath(written));
}

// The first save has no path yet and takes the queued one; the second must reuse it, as the queue
// is empty by then.
void TestWindowFiles::saveWithPathIsSilent()
{
    TestWindow window;
    window.savePaths << m_dir.filePath("silencio");
    window.editor()->setPlainText("a b\n");
    QVERIFY(window.file_save());
    // A known mark in the console makes the later comparison catch both a message added by the
    // second save and a console cleared by it.
    window.printerror("marca");
    const QString console = window.console()->toPlainText();
    window.editor()->moveCursor(QTextCursor::End);
    window.editor()->insertPlainText("5->t1:7");
    QVERIFY(window.file_save());
    QCOMPARE(window.console()->toPlainText(), console);
    // The last line has no line end in the editor and gets none in the file.
    QCOMPARE(fileBytes(m_dir.filePath("silencio.qcf")), QByteArray("a b\n5->t1:7"));
}

// The folder does not exist, so the write fails after the extension has been added, and the box
// names the full file name. A window that had no path must still have none, or the next save would
// silently try the bad one again.
void TestWindowFiles::failedSaveKeepsPathAndShowsBox()
{
    TestWindow window;
    window.editor()->setPlainText("x y");
    window.savePaths << m_dir.filePath("no/such/folder/reglas");
    QVERIFY(!window.file_saveas());
    QVERIFY(!window.path());
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    QVERIFY2(box->text().contains("no/such/folder/reglas.qcf"), qPrintable(box->text()));
    // A box that is not modal leaves the window usable, and lets this slot go on without anyone
    // closing it.
    QVERIFY(!box->isModal());
    QCOMPARE(window.console()->toPlainText(), QString());
}

// A document the user may write, in a folder the user may not add to: saved, twice, with no
// box and no word of an outside change, and still the same file.
void TestWindowFiles::savesInPlaceInALockedFolder()
{
    const QString folder = m_dir.filePath("cerrada");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/reglas.qcf";
    writeFile(file, "5->t1:7\n");
    struct stat before = {};
    // The inode number is kept to tell, at the end, a file written in place from a new one put
    // under the same name.
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &before), 0);
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    const LockedFolder locked(folder);
    // Checks the premise: if the folder still took new files, the saves below would prove nothing
    // about a locked one.
    QVERIFY(locked.refuses());
    // Two rounds, because the second save is the one that could mistake the first save's own write
    // for a change from outside.
    for (const char *added : {"7<-t1:5@Vol\n", "# fin\n"}) {
        window.editor()->moveCursor(QTextCursor::End);
        window.editor()->insertPlainText(added);
        QVERIFY(window.file_save());
        QVERIFY(!visibleCriticalBox(window));
        QVERIFY(!window.isWindowModified());
    }
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n7<-t1:5@Vol\n# fin\n"));
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    // Hidden and system entries are listed too, so a temporary file left behind under a dotted
    // name would show.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"reglas.qcf"});
    QCOMPARE(window.questions, 0);
}

// Line ends become LF on opening and are saved that way, so even an unedited save changes the
// file: 17 bytes with two CR LF pairs become 15.
void TestWindowFiles::openCrLf()
{
    const QString file = m_dir.filePath("windows.qcf");
    writeFile(file, "5->t1:7\r\n# hola\r\n");
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("5->t1:7\n# hola\n"));
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("Archivo windows.qcf cargado.\n"));
    QCOMPARE(shownTitle(window), QStringLiteral("windows.qcf | Quimbelo Configurador"));
    QVERIFY(window.file_save());
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n# hola\n"));
}

void TestWindowFiles::openInvalidBytesKeepsDocument()
{
    const QString file = m_dir.filePath("binario.qcf");
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so decoding must fail although the
    // first line is a good rule.
    writeFile(file, "5->t1:7\n\xff\xfe\n");
    TestWindow window;
    window.editor()->setPlainText("mi texto");
    // With the document unmodified, file_open() has no reason to ask about changes, and no answer
    // is queued here.
    window.editor()->document()->setModified(false);
    window.printerror("consola");
    window.openPaths << file;
    window.file_open();
    QVERIFY(visibleCriticalBox(window));
    QVERIFY(visibleCriticalBox(window)->text().contains("binario.qcf"));
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("mi texto"));
    // The failure is told in the box alone: the console keeps its earlier text, just as the editor
    // does.
    QCOMPARE(window.console()->toPlainText(), QStringLiteral("consola\n"));
    QVERIFY(!window.path());
}

// The command-line route behaves like the dialog's: a readable file is loaded, and a missing one
// gives a box and leaves the window empty and without a path.
void TestWindowFiles::openArgument()
{
    const QString file = m_dir.filePath("argumento.qcf");
    writeFile(file, "5->t1:7\n");
    TestWindow window;
    window.open_arguments({file});
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("5->t1:7\n"));
    TestWindow unreadable;
    unreadable.open_arguments({m_dir.filePath("no-existe.qcf")});
    QVERIFY(visibleCriticalBox(unreadable));
    QCOMPARE(unreadable.editor()->toPlainText(), QString());
    QVERIFY(!unreadable.path());
}

// A file named bad\xff\xfe.qcf, in a folder whose name is no UTF-8 either: opened from the
// command line (relative to that folder, argv's bytes as main hands them over), saved, and
// found by the open dialog from the name the toolkit reads for it.
void TestWindowFiles::namesThatAreNotUtf8Open()
{
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/carpeta\xfe";
    const QByteArray file = folder + "/bad\xff\xfe.qcf";
    // The folder and file are made with system calls on raw bytes, because these names cannot be
    // written as ordinary text and converted back.
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "5->t1:7\n", 8), ssize_t(8));
    ::close(fd);
    char here[4096];
    QVERIFY(::getcwd(here, sizeof here));
    // The working directory belongs to the whole process, so it is put back even when a check
    // below returns early. The order matters: leave the folder first, then remove the file, since
    // rmdir() takes only an empty folder.
    const auto cleanUp = qScopeGuard([&] {
        QCOMPARE(::chdir(here), 0);
        ::unlink(file.constData());
        ::rmdir(folder.constData());
    });

    QCOMPARE(::chdir(folder.constData()), 0);
    char program[] = "quimbelo-configurador";
    char name[] = "bad\xff\xfe.qcf";
    char *argv[] = {program, name};
    TestWindow window;
    // The first argument is the program's own name and is dropped; the other is relative and
    // resolves against the folder entered above.
    window.open_arguments(FileName::arguments(2, argv).mid(1));
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("5->t1:7\n"));
    QVERIFY(window.path());
    // The stored path is absolute and gives back the exact bytes of the name, while the title and
    // console show the odd bytes as visible escapes such as \xff.
    QCOMPARE(FileName::toBytes(*window.path()), file);
    QCOMPARE(shownTitle(window), QStringLiteral("bad\\xff\\xfe.qcf | Quimbelo Configurador"));
    QVERIFY2(window.console()->toPlainText().contains(QStringLiteral("Archivo bad\\xff\\xfe.qcf cargado.")),
             qPrintable(window.console()->toPlainText()));
    window.editor()->setPlainText(QStringLiteral("7<-t1:5@Vol\n"));
    QVERIFY(window.file_save());
    QFile saved;
    // Opened by descriptor, again to avoid passing the name through text; AutoCloseHandle makes
    // QFile close the descriptor.
    QVERIFY(saved.open(::open(file.constData(), O_RDONLY), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(saved.readAll(), QByteArray("7<-t1:5@Vol\n"));

    // The toolkit's own dialog would refuse the name it reads as a file that does not exist,
    // with a modal box: closed here, should it come.
    OpenDialog dialog(&window);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(m_dir.path());
    // Cuts the path down to the part from "carpeta" on, relative to the dialog's directory, and
    // decodes it as the toolkit would. chosenPath() must then find the real bytes behind that
    // name.
    dialog.selectFile(QFile::decodeName(file.mid(file.indexOf("/carpeta") + 1)));
    // Set before accept(), because a modal box would hold accept() in its own event loop, where
    // this timer still fires.
    QTimer::singleShot(2000, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(FileName::toBytes(dialog.chosenPath()), file);
}

// goesOn tells whether the new document or the closing takes place. Choosing to save and then
// cancelling the save dialog must stop it just as Cancelar does, or the text would be lost.
void TestWindowFiles::unsavedChanges_data()
{
    // clang-format off
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("savePathGiven");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("Guardar") << int(TestWindow::UnsavedAnswer::Save) << true << true;
    QTest::newRow("Guardar, then save dialog cancelled") << int(TestWindow::UnsavedAnswer::Save) << false << false;
    QTest::newRow("Descartar") << int(TestWindow::UnsavedAnswer::Discard) << false << true;
    QTest::newRow("Cancelar") << int(TestWindow::UnsavedAnswer::Cancel) << false << false;
    // clang-format on
}

void TestWindowFiles::unsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, savePathGiven);
    QFETCH(bool, goesOn);
    // The name is built from the row's values, so the rows do not share a file in m_dir.
    const QString file = m_dir.filePath(QString("cambios-%1-%2.qcf").arg(answer).arg(savePathGiven));

    // Nuevo.
    TestWindow window;
    window.editor()->insertPlainText("5->t1:7");
    window.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        window.savePaths << file;
    window.file_new();
    QCOMPARE(window.questions, 1);
    // The editor is emptied exactly when the action goes on; otherwise the unsaved text must still
    // be there.
    QCOMPARE(window.editor()->toPlainText().isEmpty(), goesOn);
    if (savePathGiven)
        QCOMPARE(fileBytes(file), QByteArray("5->t1:7"));

    // Closing the window.
    TestWindow closing;
    closing.editor()->insertPlainText("a b");
    closing.answers << TestWindow::UnsavedAnswer(answer);
    if (savePathGiven)
        closing.savePaths << file;
    // close() returns false when the window refuses to close, which is how a cancelled question
    // shows here.
    QCOMPARE(closing.close(), goesOn);

    // Without changes nothing is asked.
    TestWindow clean;
    clean.file_new();
    clean.openPaths << QString();
    clean.file_open();
    // Read after both calls, so a question from either the new document or the open would be
    // counted.
    QCOMPARE(clean.questions, 0);
    QVERIFY(clean.close());
}

// For the device, the kind is itself the path to open. The sparse file has 3 × 2^30 =
// 3,221,225,472 bytes against a maximum of 67,108,864, which is 64 MiB, and the message groups
// digits with dots.
void TestWindowFiles::openRefusesWhatIsNoDocument_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "FIFO";
    QTest::newRow("device") << "/dev/zero" << "dispositivo";
    QTest::newRow("folder") << "folder" << "carpeta";
    QTest::newRow("sparse 3 GiB") << "sparse" << "ocupa 3.221.225.472 bytes; el máximo es 67.108.864.";
    // clang-format on
}

void TestWindowFiles::openRefusesWhatIsNoDocument()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("cosa.qcf");
    // Opening a FIFO for reading normally waits for a writer, and there is none, so a window that
    // did not look at the kind of file first could hang here.
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("cosa.qcf"));
    } else if (kind == "sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing an empty file by resize() sets its length without writing data, so the row needs
        // little disk space where the file system supports holes. The LL matters: 3 << 30 does not
        // fit in a 32-bit int.
        QVERIFY(file.resize(3LL << 30));
    } else {
        path = kind;
    }
    TestWindow window;
    window.editor()->setPlainText("mi texto");
    window.editor()->document()->setModified(false);
    window.openPaths << path;
    window.file_open();
    QMessageBox *box = visibleCriticalBox(window);
    QVERIFY(box);
    // The reason and the full path must both be in the box, so a general read error would not
    // pass.
    QVERIFY2(box->text().contains(reason) && box->text().contains(path), qPrintable(box->text()));
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("mi texto"));
    QVERIFY(!window.path());
}

// No-break space, line and paragraph separators, two noncharacters, NUL and a lone CR: the
// window reads, verifies and writes what the file holds, as qcfc does.
void TestWindowFiles::exactTextSurvivesOpenEditVerifyAndSave()
{
    QByteArray withNul = QString::fromUtf8("5->t1:7 # a\u00a0b\n7<-t1:5@Vol\u20289<-ax:5@Onda1\u2029"
                                           "# \ufdd0 y \ufdd1\n")
                             .toUtf8();
    // The length is given because the text holds a NUL, at which a plain C string would end: 6
    // bytes up to the first line feed, then 8 for "solo", CR, "cr" and LF.
    withNul += QByteArray("x\0y z\nsolo\rcr\n", 14);
    const QString file = m_dir.filePath("exacto.qcf");
    writeFile(file, withNul);
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    // Turning the lone CR into LF while reading does not count as an edit.
    QVERIFY(!window.isWindowModified());
    QString expected = QString::fromUtf8(withNul.constData(), withNul.size());
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Compared through text(), since Qt's toPlainText() turns no-break spaces into spaces and the
    // separators into line feeds.
    QCOMPARE(window.editor()->text(), expected);

    // The same verdict as qcfc, on the same lines.
    QProcess qcfc;
    // qcfc reads the bytes on disk while verify() works in the window, so equal output shows that
    // both split the lines alike, even around the separators and the NUL.
    qcfc.start(QStringLiteral(QUIMBELO_BIN_DIR "/qcfc"), {"check", file});
    QVERIFY(qcfc.waitForFinished(20000));
    window.verify();
    // The whole console is compared, so the message from loading the file must be gone by now.
    QCOMPARE(window.console()->toPlainText(), QString::fromUtf8(qcfc.readAllStandardOutput()));

    // An edit elsewhere, then a save: only the edit and the lone CR differ.
    QTextCursor end(window.editor()->document());
    end.movePosition(QTextCursor::End);
    end.insertText("# fin\n");
    QVERIFY(window.file_save());
    QByteArray saved = withNul;
    // The expected bytes are derived from the original ones, so any other character altered on the
    // way through the editor would make the comparison fail.
    saved.replace('\r', '\n');
    QCOMPARE(fileBytes(file), saved + "# fin\n");
}

// Each edit is discarded through one queued answer. Neither loading a file with no text nor
// starting a new document may leave the discarded edit's modified state behind, which the title
// and the silent close() show.
void TestWindowFiles::emptyFileAndNewAreUnmodified()
{
    const QString empty = m_dir.filePath("vacio.qcf");
    writeFile(empty, "");
    TestWindow window;
    window.editor()->insertPlainText("5->t1:7");
    window.answers << TestWindow::UnsavedAnswer::Discard;
    window.openPaths << empty;
    window.file_open();
    QCOMPARE(shownTitle(window), QStringLiteral("vacio.qcf | Quimbelo Configurador"));

    // Nuevo after an edit, discarded: nothing unsaved, so Cerrar asks nothing.
    window.editor()->insertPlainText("5->t1:7");
    window.answers << TestWindow::UnsavedAnswer::Discard;
    window.file_new();
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título | Quimbelo Configurador"));
    QCOMPARE(window.questions, 2);
    QVERIFY(window.close());
    // Still two, one for each discarded edit: closing added no question.
    QCOMPARE(window.questions, 2);
}

// Four names for one file. Comparing path strings would catch only the first: the links have other
// names, and the last path is spelled differently until it is resolved.
void TestWindowFiles::outputsNeverGoOverTheDocument_data()
{
    // clang-format off
    QTest::addColumn<QString>("name"); // how the output names the document, in its folder
    QTest::newRow("its path") << "doc.qcf";
    QTest::newRow("a symbolic link to it") << "enlace.png";
    QTest::newRow("another hard link") << "otro.svg";
    QTest::newRow("a path through ..") << "sub/../doc.qcf";
    // clang-format on
}

// "Guardar imagen..." of the map never replaces the rules the map is drawn from, nor does
// printing into a file.
void TestWindowFiles::outputsNeverGoOverTheDocument()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.qcf");
    const QByteArray rules = "5->t1:7\n7<-t1:5@Vol\n";
    writeFile(file, rules);
    QVERIFY(QFile::link(file, dir.filePath("enlace.png")));
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("otro.svg")).constData()), 0);
    // The folder must exist, because the system resolves "sub/.." only through a real folder.
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    // The map as the user has it before "Guardar imagen...": shown, and drawn.
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *map = window.findChild<MapView *>();
    // The map must have finished its work before it is exported.
    QTRY_VERIFY(!map->isWorking());
    auto *images = window.findChild<MapImageExport *>();
    QString error;
    QVERIFY(!images->save(dir.filePath(name), &error));
    // The message quotes the name as the user gave it, not the file it resolves to, followed by
    // the document's path.
    QCOMPARE(error, QString::fromUtf8("No se pudo guardar «%1»: es el mismo archivo que el documento de reglas «%2», "
                                      "que se perdería.")
                        .arg(dir.filePath(name), file));
    QCOMPARE(fileBytes(file), rules);
    // The same call succeeds under an unrelated name, so the refusal above came from the file
    // being the document and not from the map or the folder.
    QVERIFY(images->save(dir.filePath("mapa.svg"), &error));

    // Printing into a file, offered by the print dialog, does the same; a file that cannot be
    // written is reported, not passed over.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    // Printing checks the target itself and reports in a box, whereas the image export hands its
    // message back through error.
    QVERIFY(!window.print_document(&printer));
    QVERIFY(visibleCriticalBox(window));
    QCOMPARE(visibleCriticalBox(window)->text(),
             QString::fromUtf8("No se pudo imprimir en «%1»: es el mismo archivo que el documento de reglas «%2», "
                               "que se perdería.")
                 .arg(dir.filePath(name), file));
    QCOMPARE(fileBytes(file), rules);
    printer.setOutputFileName(dir.filePath("copia.pdf"));
    QVERIFY(window.print_document(&printer));
    // A PDF begins with these characters, so the print really produced output and did not just
    // return true.
    QVERIFY(fileBytes(dir.filePath("copia.pdf")).startsWith("%PDF"));
    printer.setOutputFileName(dir.filePath("no/such/folder/copia.pdf"));
    QVERIFY(!window.print_document(&printer));
}

// Another name of the document's own file is the document: saved there, in place, and every
// name sees it.
void TestWindowFiles::savingUnderAnotherNameOfItsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.qcf");
    const QString other = dir.filePath("otro.qcf");
    writeFile(file, "5->t1:7\n");
    // A hard link makes both names equal owners of one file. Were the save to put a new file under
    // the chosen name, the other name would keep the old text.
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    window.editor()->moveCursor(QTextCursor::End);
    window.editor()->insertPlainText("7<-t1:5@Vol\n");
    window.savePaths << other;
    QVERIFY(window.file_saveas());
    QCOMPARE(fileBytes(file), QByteArray("5->t1:7\n7<-t1:5@Vol\n"));
    QCOMPARE(fileBytes(other), QByteArray("5->t1:7\n7<-t1:5@Vol\n"));
    // The window takes over the name chosen last, even though it leads to the same file as before.
    QCOMPARE(*window.path(), other);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWindowFiles)
#include "tst_windowfiles.moc"
