// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the editor's text exact costs: opening 100,000 lines (plain, and with special
// characters on every hundredth line), one keystroke, and pasting such characters. With an
// argument ("open", "open-specials", "type", "paste") only that is done, once: for counting
// instructions under callgrind.
#include "benchdocument.h"
#include "app/editor/ruleeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Returns the upper median of the timed runs, so one slow run does not shift the result: 5 runs
// give the third smallest time, 20 runs the eleventh. It needs at least one run, since times.at(0)
// on an empty vector is out of range; the callers skip it when their count is 0.
double medianMilliseconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.restart();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Every hundredth line ends in a comment holding the characters the editor stands in for.
QString withSpecials(int lines)
{
    QString text = document(lines);
    const QString specials = QStringLiteral(" # ") + QChar(0x2029) + QChar(0xfdd0) + QChar(0xfdd1) + QChar(0xe000);
    int line = 0;
    for (int at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), at + 1)) {
        if (line++ % 100 == 0) {
            text.insert(at, specials);
            at += specials.size();
        }
    }
    return text;
}

void press(QWidget *editor, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    // Sent events are handled at once, but the repaints they ask for are queued; running them here
    // puts them into the measured keystroke.
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // With no argument each task gets its full count, a named task gets 1 and the others 0, which
    // skips their if block.
    const auto runs = [&only](const char *task, int all) { return only.isEmpty() ? all : only == task ? 1 : 0; };
    const QString plain = document(100000);
    const QString special = withSpecials(100000);
    RuleEditor editor;
    editor.resize(800, 600);
    editor.show();
    QCoreApplication::processEvents();

    if (const int n = runs("open", 5))
        std::printf("open 100k lines: %.1f ms\n", medianMilliseconds(n, [&] { editor.setText(plain); }));
    if (const int n = runs("open-specials", 5))
        std::printf("open 100k lines, specials on every 100th: %.1f ms\n",
                    medianMilliseconds(n, [&] { editor.setText(special); }));
    // Leaves before the setup below, which would otherwise add another load to the instruction
    // count.
    if (only.startsWith("open"))
        return 0;

    editor.setText(special);
    QTextCursor middle(editor.document()->findBlockByNumber(50000));
    middle.movePosition(QTextCursor::EndOfBlock);
    editor.setTextCursor(middle);
    QCoreApplication::processEvents();
    int keys = 0;
    // A named task makes 20 keystrokes, not one. Typing and deleting alternate, so the line never
    // grows by more than one character.
    if (const int n = runs("type", 201) * (only.isEmpty() ? 1 : 20))
        std::printf("keystroke at line 50,000: %.3f ms\n", medianMilliseconds(n, [&] {
                        if (keys++ % 2)
                            press(&editor, Qt::Key_Backspace, QString());
                        else
                            press(&editor, Qt::Key_7, QStringLiteral("7"));
                    }));

    QString piece;
    for (int line = 0; line < 20; ++line)
        piece += QStringLiteral("5->t1:7 # ") + QChar(0x2029) + QChar(0xfdd1) + QChar(0xe000) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(piece);
    if (const int n = runs("paste", 51) * (only.isEmpty() ? 1 : 5))
        std::printf("paste 20 lines with specials, then undo: %.3f ms\n", medianMilliseconds(n, [&] {
                        editor.paste();
                        // Undoing takes the 20 lines out again, so that each run pastes into a
                        // document of the same size.
                        editor.undo();
                        QCoreApplication::processEvents();
                    }));
    return 0;
}
