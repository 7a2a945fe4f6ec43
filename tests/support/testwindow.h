// SPDX-License-Identifier: GPL-3.0-or-later
// The real window with its blocking questions answered from lists, a logging sender, a
// hand-moved clock for the upload and hand-moved time for its pauses; and small helpers to
// find menus and read what a user sees.
#pragma once

#include "app/map/mappanelmaker.h"
#include "app/window/mainwindow.h"
#include "manualclock.h"
#include "manualtime.h"
#include "senderlog.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

// The time exists before the window that is built on it, and outlives it.
struct TestWindowTime
{
    ManualTime time;
};

class TestWindow : private TestWindowTime, public MainWindow
{
public:
    explicit TestWindow(const NetworkSelection::Interfaces &interfaces = {{"127.0.0.1"},
                                                                          {"192.168.1.23"},
                                                                          {"10.0.0.5"}})
        : MainWindow(interfaces, TestWindowTime::time)
    {}

    // Every pause of the window (the map's pause in typing...) ends only when this moves on.
    ManualTime &time() { return TestWindowTime::time; }

    QStringList openPaths;
    QStringList savePaths;
    QList<UnsavedAnswer> answers;
    int questions = 0;
    std::function<void()> onAskSavePath;
    SenderLog senders;
    ManualClock *clock = nullptr;               // made at the first upload
    NetworkSelection::Interfaces interfacesNow; // what "Actualizar direcciones" finds

    QString ask_open_path() override { return openPaths.isEmpty() ? QString() : openPaths.takeFirst(); }
    QString ask_save_path() override
    {
        if (onAskSavePath)
            onAskSavePath();
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    UnsavedAnswer ask_unsaved_changes() override
    {
        ++questions;
        return answers.isEmpty() ? UnsavedAnswer::Cancel : answers.takeFirst();
    }
    std::unique_ptr<DatagramSender> create_sender() override { return senders.factory()(); }
    std::unique_ptr<Clock> create_upload_clock() override
    {
        auto made = std::make_unique<ManualClock>();
        clock = made.get();
        senders.clock = clock;
        return made;
    }
    NetworkSelection::Interfaces read_interfaces() override { return interfacesNow; }
    // The map made in this process rather than loaded as the plugin, so that tests reach
    // into it; its pauses run on the window's time.
    const MapPanelFactory *load_map(QString *) override { return &m_mapMaker; }
    using MainWindow::UnsavedAnswer;

private:
    MapPanelMaker m_mapMaker{TestWindowTime::time};
};

inline QString shownTitle(const QWidget &window)
{
    QString title = window.windowTitle();
    return title.replace(QLatin1String("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The console as drawn: its background (a corner of the text area) and the lightest colour
// of its text, where the glyphs' stems reach their full ink.
struct ConsoleColours
{
    QColor background;
    QColor ink;
};

inline ConsoleColours drawnConsole(QPlainTextEdit *console)
{
    const QImage drawn = console->viewport()->grab().toImage();
    ConsoleColours colours{drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), QColor(Qt::black)};
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y).lightness() > colours.ink.lightness())
                colours.ink = drawn.pixelColor(x, y);
    return colours;
}

// One line per entry: its text, " >" for a submenu, a tab and its shortcut, " [x]" or " [ ]"
// when checkable, " (off)" when disabled; "---" for a separator.
inline QStringList describeMenu(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries << "---";
            continue;
        }
        QString entry = action->text();
        if (action->menu())
            entry += " >";
        if (!action->shortcut().isEmpty())
            entry += "\t" + action->shortcut().toString();
        if (action->isCheckable())
            entry += action->isChecked() ? " [x]" : " [ ]";
        if (!action->isEnabled())
            entry += " (off)";
        entries << entry;
    }
    return entries;
}

inline QMenu *menuNamed(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

inline QAction *entry(QMainWindow &window, const QString &menu, const QString &text)
{
    for (QAction *action : menuNamed(window, menu)->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

inline QMessageBox *visibleCriticalBox(QWidget &window)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>()) {
        if (box->isVisible() && box->icon() == QMessageBox::Critical)
            return box;
    }
    return nullptr;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

inline void selectRange(QPlainTextEdit *editor, int from, int to)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Drops text onto the editor at a position, as a drag from another program does.
inline void dropText(QPlainTextEdit *editor, const QString &text, int position)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(position);
    QMimeData data;
    data.setText(text);
    const QPoint point = editor->cursorRect(cursor).center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
}
