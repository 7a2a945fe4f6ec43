// SPDX-License-Identifier: GPL-3.0-or-later
// The "&Archivo" menu: new, open, save, save as, print, close, and the error box.
#include "app/window/mainwindow.h"

#include "app/print/documentprinter.h"
#include "app/window/pluginloader.h"

#include "base/filename.h"
#include "files/documenttext.h"
#include "files/documentfile.h"
#include "files/fileidentity.h"
#include "app/window/mapdockhost.h"
#include "app/window/opendialog.h"
#include "app/editor/ruleeditor.h"
#include "app/window/consolepane.h"
#include "app/editor/standins.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

void MainWindow::create_file_menu()
{
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction *newAction = menu->addAction(QStringLiteral("Nuevo"), this, &MainWindow::file_new,
                                         QKeySequence(QStringLiteral("Ctrl+N")));
    QAction *openAction = menu->addAction(QStringLiteral("Abrir"), this, &MainWindow::file_open,
                                          QKeySequence(QStringLiteral("Ctrl+O")));
    menu->addSeparator();
    QAction *saveAction = menu->addAction(QStringLiteral("Guardar"), this, &MainWindow::file_save,
                                          QKeySequence(QStringLiteral("Ctrl+S")));
    QAction *saveAsAction = menu->addAction(QStringLiteral("Guardar como..."), this, &MainWindow::file_saveas,
                                            QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Imprimir"), this, &MainWindow::file_print, QKeySequence(QStringLiteral("Ctrl+P")));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cerrar"), this, &MainWindow::file_quit, QKeySequence(QStringLiteral("Ctrl+Q")));
    // While busy, a save could open its dialog inside the upload, and a document change or
    // "Guardar como..." would clear the console and wipe the transcript.
    for (QAction *action : {newAction, openAction, saveAction, saveAsAction})
        enable_when_idle(action);
}

QString MainWindow::ask_open_path()
{
    OpenDialog dialog(this);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

QString MainWindow::ask_save_path()
{
    return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar archivo"), QString(),
                                        QStringLiteral("QCF archivo (*.qcf)"));
}

MainWindow::UnsavedAnswer MainWindow::ask_unsaved_changes()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quimbelo Configurador"),
                    QStringLiteral("El documento tiene cambios sin guardar."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(QStringLiteral("¿Desea guardar los cambios?"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Guardar"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Descartar"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

// True when the command may go on: nothing unsaved, the user discarded it, or it was saved.
bool MainWindow::maybe_save()
{
    if (!m_editor->document()->isModified())
        return true;
    switch (ask_unsaved_changes()) {
    case UnsavedAnswer::Save:
        return file_save();
    case UnsavedAnswer::Discard:
        return true;
    case UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

void MainWindow::file_new()
{
    start_untitled(QString());
}

void MainWindow::start_untitled(const QString &text)
{
    if (busy() || !maybe_save())
        return;
    m_path.reset();
    m_disk->stop();
    m_byteOrderMark = false;
    set_document_text(text);
    m_console->reset();
    update_title();
}

void MainWindow::file_open()
{
    if (busy() || !maybe_save())
        return;
    const QString chosen = ask_open_path();
    if (!chosen.isEmpty())
        open_path(chosen);
}

bool MainWindow::open_path(const QString &chosen)
{
    // Taken before reading: a change made while the file is read shows as soon as it is open.
    const FileIdentity read = FileIdentity::of(chosen);
    QString text;
    QString error;
    bool mark = false;
    if (!DocumentFile::read(chosen, &text, &error, &mark)) {
        dialog_critical(error);
        return false;
    }
    m_path = chosen;
    m_byteOrderMark = mark;
    set_document_text(text);
    m_console->reset();
    printerror(DocumentText::fileLoaded(QFileInfo(chosen).fileName()));
    update_title();
    m_disk->watch(chosen, read);
    return true;
}

void MainWindow::set_document_text(const QString &text)
{
    m_editor->setText(text);
    m_editor->document()->setModified(false);
    // The map of the text as opened stays at hand: made now when the map shows, or as soon as
    // it does.
    m_map->documentOpened(text, m_path ? *m_path : QString());
    // Clearing resets the document's flag without the signal the title follows.
    setWindowModified(false);
}

void MainWindow::open_arguments(const QStringList &arguments)
{
    if (arguments.size() == 1)
        open_path(FileName::absolute(arguments.first()));
}

namespace {

QString withExtension(QString path)
{
    if (!path.endsWith(QLatin1String(".qcf")))
        path += QLatin1String(".qcf");
    return path;
}

} // namespace

// Every save under the document's own name comes here (Guardar, and the save before Verificar
// and Subir, and the one the unsaved-changes question makes), and none writes over a change
// made outside without asking. "Guardar como..." does not ask: its dialog has asked already
// about the name chosen.
bool MainWindow::file_save()
{
    if (!m_path)
        return file_saveas();
    if (stopped_by_outside_change(withExtension(*m_path)))
        return false;
    return _save_to_path(*m_path);
}

bool MainWindow::file_saveas()
{
    const QString chosen = ask_save_path();
    if (chosen.isEmpty())
        return false;
    if (!_save_to_path(chosen))
        return false;
    m_console->reset();
    printerror(DocumentText::savedAs(QFileInfo(*m_path).fileName()));
    update_title();
    return true;
}

bool MainWindow::_save_to_path(QString p)
{
    const QString text = m_editor->text();
    p = withExtension(p);
    QString error;
    // "Guardar como..." is this window's way round a file it may not write.
    if (!DocumentFile::write(p, text, &error, m_byteOrderMark,
                             QString::fromUtf8("use «Guardar como...» para guardarlo con otro nombre"))) {
        // A failed save in place writes the old content back: the file holds what it held,
        // under a new time, and that is no change made outside.
        if (p == m_disk->path() && m_disk->state() == DiskWatch::State::Same)
            m_disk->acceptCurrent();
        dialog_critical(error);
        return false;
    }
    m_path = p;
    m_editor->document()->setModified(false);
    // Our own save is no change on disk: what it left is what the document holds.
    m_disk->watch(p, FileIdentity::of(p));
    update_title();
    return true;
}

// Printing is a plugin, loaded here the first time: starting the window loads no printing
// library.
const DocumentPrinter *MainWindow::load_printer(QString *error)
{
    return PluginLoader::load<DocumentPrinter>(QString::fromLatin1(QUIMBELO_PRINT_PLUGIN), error);
}

PrintedDocument MainWindow::printed_document() const
{
    return {StandIns::shown(m_editor->text()), m_editor->font(), m_path ? *m_path : QString()};
}

void MainWindow::file_print()
{
    QString error;
    const DocumentPrinter *printer = load_printer(&error);
    if (!printer) {
        dialog_critical(QString::fromUtf8("No se puede imprimir: %1.").arg(error));
        return;
    }
    printer->choose(this, printed_document(), [this](const QString &problem) {
        if (!problem.isEmpty())
            dialog_critical(problem);
    });
}

bool MainWindow::print_document(QPrinter *printer)
{
    QString error;
    const DocumentPrinter *plugin = load_printer(&error);
    const QString problem = plugin ? plugin->print(printer, printed_document())
                                   : QString::fromUtf8("No se puede imprimir: %1.").arg(error);
    if (!problem.isEmpty())
        dialog_critical(problem);
    return problem.isEmpty();
}

void MainWindow::file_quit()
{
    close();
}

void MainWindow::dialog_critical(const QString &s)
{
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Quimbelo Configurador"));
    box->setIcon(QMessageBox::Critical);
    box->setText(FileName::shown(s));
    box->setWindowModality(Qt::NonModal);
    box->show();
}
