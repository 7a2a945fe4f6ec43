// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of Quimbelo Configurador: rule editor, console, menus, toolbar, status bar.
#pragma once

#include "base/timesource.h"
#include "files/diskwatch.h"
#include "upload/datagramsender.h"
#include "upload/networkselection.h"
#include "upload/uploadsequence.h"
#include "language/verificationresult.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

class ConsolePane;
class DocumentPrinter;
class DiskChangeBar;
class HintBar;
class FindWindow;
class MapDockHost;
class MapPanelFactory;
class NetworkChoice;
class ReferenceWindow;
class QDockWidget;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QSplitter;
class QToolButton;
class RuleEditor;
class StopUploadQuestion;
class ToolbarPictures;
class Clock;
class UploadController;
class VirtualDevicesHost;
struct PrintedDocument;

// Commands run on the window's thread. An upload is started by its command and then goes on
// beside the window, driven by its clock, while the window stays usable; the window is busy
// from the moment Subir starts verifying until the upload has ended. The dialogs that would
// block (file names, the unsaved-changes question), the device senders and the upload's clock
// sit behind small virtual functions so tests can answer them. Every pause of the window (the
// editor's, the map's) and, unless a test gives it another, the upload's clock come from the
// time source the window is built with.
//
// The window holds the commands, one QAction each, shared by the menu and the toolbar; the
// console's text, the network choice and the upload's course live in classes of their own,
// and the window's fixed names (editor, console, path, ips...) only hand them out.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const NetworkSelection::Interfaces &interfaces = NetworkSelection::systemInterfaces(),
                        const TimeSource &time = TimeSource::steady(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // Frame and console.
    void update_title();
    void printerror(const QString &message);

    // Documents.
    void file_new();
    void file_open();
    bool open_path(const QString &chosen);
    // A single path left on the command line opens at start, as a file manager passes it.
    void open_arguments(const QStringList &arguments);
    bool file_save();
    bool file_saveas();
    bool _save_to_path(QString p);
    void file_print();
    // Prints the editor's text on printer; false, with the reason shown, when it printed
    // nothing (never into a file that is the document's own).
    bool print_document(QPrinter *printer);
    void file_quit();
    void dialog_critical(const QString &s);

    // Editing aids.
    void comment();
    // Makes the fix of the error under the cursor, or offers its choices.
    void edit_fix();
    FindWindow *create_find_window();
    void find_text(const QString &text, QLabel *message_label);
    void edit_toggle_wrap();

    // Configure, insertion and About menus.
    VerificationResult verify();
    // Verificar as the user runs it: nothing while an upload is busy.
    void verify_command();
    // The window made busy and the rules verified, or nothing (and idle) when the window was
    // busy already or the rules do not verify.
    std::optional<VerificationResult> verify_for_upload();
    void upload();
    // "Subir a...": verifies, then asks which devices to program.
    void upload_to();
    // "Subir cambios": only the devices whose records differ from what this window last
    // programmed at their address.
    void upload_changes();
    // "Reintentar fallidos": the devices the uploads of this text left failed or not reached,
    // from the text last uploaded.
    void retry_failed();
    // The same from the map: one such device.
    void retry_device(int id);
    // "Dispositivos sin programar", from the count in the status bar.
    void show_unprogrammed();
    void cancel_upload();
    void edit_toggle_ip();
    // "Dispositivos virtuales": starts them for the document's devices, or stops them.
    void virtual_devices();
    void start_virtual_devices();
    void stop_virtual_devices();
    // "Actualizar direcciones": reads the interfaces again, keeping the chosen address.
    void refresh_network();
    void sensors(QAction *entry);
    void actions(QAction *entry);
    void about();

    // Help menu.
    // "Referencia del lenguaje" (F1): shows the reference beside the window, leaving the
    // focus in the editor.
    void show_reference();
    // An example as a new untitled, unmodified document, once unsaved changes are settled.
    void open_example(const QString &text);
    // A sensor or action name at the editor's cursor, as the insertion menus type it.
    void insert_name(const QString &name);

    // Busy while Verificar or Subir runs, the upload included. Every action that would
    // disturb it follows busy_changed().
    bool busy() const;

    // The panes and the document.
    RuleEditor *editor() const { return m_editor; }
    QPlainTextEdit *console() const;
    QLabel *statuslabel() const { return m_statusLabel; }
    // The document's file; none for an untitled document.
    const std::optional<QString> &path() const { return m_path; }

    // The network choice: the addresses found, the one chosen, its prefix and the entries of
    // "Dirección IP (Red)", one per address.
    const QStringList &ips() const;
    const QString &iplocal() const;
    const QString &network() const;
    const QList<QAction *> &ip_action() const;

    // What every pause of the window waits on.
    const TimeSource &time() const { return m_time; }

protected:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual QString ask_open_path();
    virtual QString ask_save_path();
    virtual UnsavedAnswer ask_unsaved_changes();
    virtual std::unique_ptr<DatagramSender> create_sender();
    virtual std::unique_ptr<Clock> create_upload_clock();
    virtual NetworkSelection::Interfaces read_interfaces();
    // The device map's panels, asked for the first time the map shows: the map's plugin.
    virtual const MapPanelFactory *load_map(QString *error);
    // The loopback network the virtual devices listen on: "127.0.0.".
    virtual QString virtual_network();

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

signals:
    void busy_changed(bool busy);

private:
    static QIcon window_icon();
    static const DocumentPrinter *load_printer(QString *error);
    PrintedDocument printed_document() const;
    void create_panes();
    void create_status_bar();
    void follow_network();
    void create_menus();
    void create_file_menu();
    void create_edit_menu();
    void create_configure_menu();
    void create_insertion_menus();
    void create_about_menu();
    void create_help_menu();
    void create_toolbar();
    void create_map_dock();
    void select_rule_line(int line);
    void split_four_to_one();
    void update_toolbar_icons();
    void show_toolbar_icons();
    void follow_editor_size();
    void show_diagnostics(int errors, int warnings);
    bool maybe_save();
    // Replaces the document with an untitled one holding text, when nothing unsaved is lost.
    void start_untitled(const QString &text);
    void update_placeholder();
    // Replaces the editor's text as a fresh, unmodified document.
    void set_document_text(const QString &text);
    // The document's file watched for changes made outside, and the bar that tells of them.
    void create_disk_watch();
    DiskChangeBar *disk_bar();
    void show_disk_state(DiskWatch::State state);
    // True, with the question on the bar, when saving to target would write over a change
    // made outside since the document was read or saved.
    bool stopped_by_outside_change(const QString &target);
    void reload_from_disk();
    void keep_mine();
    void set_busy(bool busy);
    void enable_when_idle(QAction *action);
    void start_upload(const VerificationResult &verified, UploadSequence::Options options);
    void upload_finished();
    // A close during an upload: asks whether to stop it now, beside the window.
    void ask_stop_to_close();
    void stop_and_close();
    void keep_uploading();
    void update_retry();
    void retry(const std::vector<int> &devices);
    void create_upload_states();
    void go_to_device(int id);
    void go_to_error_line(int line, int column);
    // After a failed verification, its hint on the bar under the console, made when first
    // needed; "Corregir" applies the hint's fix.
    HintBar *hint_bar();
    void show_hint(const VerificationResult &result);
    void apply_hint_fix();
    // The senders of an upload: real sockets to the virtual devices while their network is
    // the one chosen, create_sender() otherwise.
    std::unique_ptr<DatagramSender> upload_sender();
    void create_virtual_devices();
    // The devices the text has rules of, ascending, as far as its lines are valid.
    std::vector<int> document_devices() const;
    void follow_virtual_devices();
    void show_received(int id);

    const TimeSource &m_time;
    RuleEditor *m_editor = nullptr;
    ConsolePane *m_console = nullptr;
    QLabel *m_statusLabel = nullptr;
    std::optional<QString> m_path;
    DiskWatch *m_disk = nullptr;
    DiskChangeBar *m_diskBar = nullptr; // made the first time the file changes outside
    HintBar *m_hintBar = nullptr;       // made the first time a verification fails with a hint
    // The clear fix of the hint shown, and the rule line it mends, as verified.
    std::optional<TextFix> m_hintFix;
    int m_hintLine = 0;
    NetworkChoice *m_networkChoice = nullptr;
    QSplitter *m_splitter = nullptr;
    bool m_byteOrderMark = false; // the document's file begins with one
    QAction *m_wrapAction = nullptr;
    std::unique_ptr<ToolbarPictures> m_toolbarPictures;
    QVector<QIcon> m_toolbarIcons; // the pictures in the palette's colour, as the buttons show them
    // "Verificar" and "Subir", in "&Configurar" and on the toolbar.
    QAction *m_verifyAction = nullptr;
    QAction *m_uploadAction = nullptr;
    QToolButton *m_verifyButton = nullptr;
    QToolButton *m_uploadButton = nullptr;
    QLabel *m_diagnosticsLabel = nullptr;
    ReferenceWindow *m_referenceWindow = nullptr; // made at the first F1
    MapDockHost *m_map = nullptr;
    QAction *m_parallelAction = nullptr;
    QAction *m_retryAction = nullptr;
    UploadController *m_upload = nullptr;
    QAction *m_virtualAction = nullptr;
    VirtualDevicesHost *m_virtual = nullptr;     // made the first time they start
    QPointer<StopUploadQuestion> m_stopQuestion; // open while a close waits on its answer
    bool m_closeConfirmed = false;               // the unsaved-changes question was answered for this close
    bool m_painted = false;                      // the window has been painted once: its icon is on its way
};
