// SPDX-License-Identifier: GPL-3.0-or-later
// The one window of Quimbelo Configurador: rule editor, console, menus, toolbar, status bar.
#pragma once

#include "networkselection.h"
#include "verificationresult.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class DatagramSender;
class FindWindow;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class RuleEditor;
class UploadSequence;

// Every command runs to completion on the window's thread. The dialogs that would block
// (file names, the unsaved-changes question, the device sender and its pacing) sit behind
// small virtual functions so tests can answer them.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const NetworkSelection::Interfaces &interfaces = NetworkSelection::systemInterfaces(),
                        QWidget *parent = nullptr);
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
    void file_quit();
    void dialog_critical(const QString &s);

    // Editing aids.
    void comment();
    FindWindow *create_find_window();
    void find_text(const QString &text, QLabel *message_label);
    void edit_toggle_wrap();

    // Configure, insertion and About menus.
    VerificationResult verify();
    void upload();
    void cancel_upload();
    void edit_toggle_ip();
    void sensors(QAction *entry);
    void actions(QAction *entry);
    void about();

    bool upload_running() const { return current_upload != nullptr; }

    RuleEditor *editor = nullptr;
    QPlainTextEdit *console = nullptr;
    QLabel *statuslabel = nullptr;
    std::optional<QString> path;

    QStringList ips;
    QString iplocal;
    QString network;
    QList<QAction *> ip_action;

protected:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual QString ask_open_path();
    virtual QString ask_save_path();
    virtual UnsavedAnswer ask_unsaved_changes();
    virtual std::unique_ptr<DatagramSender> create_sender();
    virtual void pause_upload(int milliseconds);

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QIcon window_icon();
    void create_panes();
    void create_status_bar();
    void discover_network(const NetworkSelection::Interfaces &interfaces);
    void create_menus();
    void create_file_menu();
    void create_edit_menu();
    void create_configure_menu();
    void create_insertion_menus();
    void create_about_menu();
    void create_toolbar();
    void split_four_to_one();

    void append_console(const QString &text);
    void clear_console();
    bool maybe_save();
    void set_upload_running(bool running);
    void show_progress(int sent, int total);
    void jump_to_console_error(const QPoint &viewportPoint);

    QSplitter *splitter = nullptr;
    QProgressBar *upload_progress = nullptr;
    QPushButton *upload_cancel = nullptr;
    QAction *wrap_action = nullptr;
    QList<QAction *> blocked_while_uploading;
    UploadSequence *current_upload = nullptr;
    bool close_after_upload = false;
};
