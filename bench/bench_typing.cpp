// SPDX-License-Identifier: GPL-3.0-or-later
// The editor against a plain QPlainTextEdit holding the same text, in the same conditions:
// opening a document, and typing in it.
//
// Usage: bench_typing open|type|verify|typemap plain|window lines|longline|rules [keystrokes]
//   open: the time from asking to open until the text is painted, then, a second and a half
//         later, the peak memory of the process (VmHWM).
//   type: 21 keystrokes (or as many as given), in the middle of the document (on screen): the time
//         from the key to the end of the repaint that shows it, and the longest delay of a
//         probe event posted every 2 ms during the second after each keystroke.
//   verify: (the window only) the time of Verificar, saving included, median of 11, and the
//         document's path, for timing "qcfc check" on the same file.
//   typemap: (the window only) the device map shown, 10 keystrokes 700 ms apart, each
//         followed by a new map: keystroke to repaint, and the longest delay of a probe event
//         over the whole time, map layouts and scene rebuilds included.
// "rules" is 1,000 rules among 50 devices; "lines" is a generated document of 100,000 rule lines (2.5 MB), "longline" one line of
// 1 MB. Run under Xvfb (QT_QPA_PLATFORM=xcb) to include the real painting.
#include "benchdocument.h"
#include "app/window/mainwindow.h"
#include "app/editor/ruleeditor.h"
#include "app/window/startup.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The size of the editor's text area in the program's window of 800 by 600.
const QSize programViewport(736, 392);

// 1,000 rules among 50 devices, as the map's benchmark draws them.
QString rules()
{
    QString text;
    const QStringList sensors = {"t1", "t2", "ax", "ay", "gx", "rz"};
    const QStringList actions = {"Vol[10,100]", "Onda1", "Frec2[3,90]", "Play", "Vol1[20]"};
    for (int i = 0; i < 1000; ++i) {
        const int from = 2 + i % 50;
        const int to = 2 + (i * 7 + 3) % 50;
        if (i % 2 == 0)
            text += QStringLiteral("%1->%2:%3\n").arg(from).arg(sensors.at(i % 6)).arg(to);
        else
            text += QStringLiteral("%1<-%2:%3@%4\n").arg(to).arg(sensors.at(i % 6)).arg(from).arg(actions.at(i % 5));
    }
    return text;
}

// One send rule whose sensor list makes a line of a megabyte.
QString longLine()
{
    return QStringLiteral("5->") + QStringLiteral("t1,ax,").repeated(1024 * 1024 / 6) + QStringLiteral("t2:7\n");
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Counts the paints of a viewport.
class PaintWatch : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the watched viewport has painted after now.
void waitForPaint(PaintWatch &watch)
{
    const int before = watch.paints;
    QElapsedTimer limit;
    limit.start();
    while (watch.paints == before && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The paint that was seen has now been handled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void idle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The longest the event loop stalled, in milliseconds, over the given time: a probe ticks
// every 2 ms, and a tick that comes later than that shows by how much the loop was held.
double longestDelay(int milliseconds)
{
    double worst = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, (now - last) / 1e6 - 2.0);
        last = now;
    });
    tick.start(2);
    idle(milliseconds);
    tick.stop();
    return worst;
}

// A key pressed and released, delivered as the window system would.
void pressKey(QWidget *editor, Qt::Key code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_typing open|type plain|window lines|longline\n");
        return 2;
    }
    const QByteArray task = argv[1];
    const bool plain = QByteArray(argv[2]) == "plain";
    const QByteArray kind = argv[3];
    const QString text = kind == "longline" ? longLine() : kind == "rules" ? rules() : document(100000);
    Startup::prepareEnvironment();
    QApplication app(argc, argv);
    Startup::configure(app);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("documento.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush())
        return 1;
    file.close();

    // The same frame for both: a main window of the program's size around the editor.
    QMainWindow bare;
    QPlainTextEdit *plainEditor = nullptr;
    std::unique_ptr<MainWindow> window;
    QPlainTextEdit *editor = nullptr;
    if (plain) {
        plainEditor = new QPlainTextEdit;
        bare.setCentralWidget(plainEditor);
        bare.resize(800, 600);
        bare.show();
        editor = plainEditor;
    } else {
        window = std::make_unique<MainWindow>(NetworkSelection::Interfaces{{QStringLiteral("127.0.0.1")}});
        editor = window->editor();
    }
    // The plain editor in the program's font, and its text as wide as in the program's editor.
    if (plain) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(11);
        plainEditor->setFont(fixed);
        idle(200);
        bare.resize(bare.size() + programViewport - plainEditor->viewport()->size());
    }
    idle(200);
    std::fprintf(stderr, "viewport %d x %d\n", editor->viewport()->width(), editor->viewport()->height());
    PaintWatch watch;
    editor->viewport()->installEventFilter(&watch);
    idle(500);

    QElapsedTimer timer;
    timer.start();
    if (plain) {
        QFile document(path);
        if (!document.open(QIODevice::ReadOnly))
            return 1;
        plainEditor->setPlainText(QString::fromUtf8(document.readAll()));
    } else {
        window->open_path(path);
    }
    waitForPaint(watch);
    const double opened = timer.nsecsElapsed() / 1e6;
    if (task == "verify" && window) {
        std::vector<double> times;
        for (int i = 0; i < 11; ++i) {
            timer.restart();
            window->verify();
            times.push_back(timer.nsecsElapsed() / 1e6);
            idle(200);
        }
        std::printf("window verify: median %.1f ms (%s)\n", median(times),
                    qPrintable(window->console()->toPlainText().simplified()));
        return 0;
    }
    if (task == "typemap" && window) {
        for (QAction *action : window->findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("Mapa de dispositivos"))
                action->trigger();
        }
        idle(3000);
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        editor->setFocus();
        std::vector<double> repaint;
        double worst = 0;
        for (int i = 0; i < 10; ++i) {
            timer.restart();
            pressKey(editor, Qt::Key_NumberSign, QStringLiteral("#"));
            waitForPaint(watch);
            repaint.push_back(timer.nsecsElapsed() / 1e6);
            worst = std::max(worst, longestDelay(700));
        }
        std::printf("window typemap: keystroke to repaint median %.2f ms, longest event delay with the map "
                    "following %.2f ms\n",
                    median(repaint), worst);
        return 0;
    }
    if (task == "open") {
        idle(1500);
        std::printf("%s open: %.1f ms, peak memory %ld KiB\n", plain ? "plain" : "window", opened, peakKiB());
        return 0;
    }

    // Typing on screen in the middle of the document.
    QTextCursor cursor(editor->document()->findBlockByNumber(editor->document()->blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (editor->document()->blockCount() < 3)
        cursor.setPosition(10);
    editor->setTextCursor(cursor);
    editor->centerCursor();
    editor->setFocus();
    idle(1500);
    std::vector<double> repaint;
    double worst = 0;
    const int keystrokes = argc > 4 ? QByteArray(argv[4]).toInt() : 21;
    for (int i = 0; i < keystrokes; ++i) {
        const QString key = i % 2 ? QString() : QStringLiteral("7");
        const Qt::Key code = i % 2 ? Qt::Key_Backspace : Qt::Key_7;
        timer.restart();
        pressKey(editor, code, key);
        waitForPaint(watch);
        repaint.push_back(timer.nsecsElapsed() / 1e6);
        worst = std::max(worst, longestDelay(1000));
    }
    std::printf("%s type: keystroke to repaint median %.2f ms (max %.2f), longest event delay in the second "
                "after a keystroke %.2f ms\n",
                plain ? "plain" : "window", median(repaint), *std::max_element(repaint.begin(), repaint.end()), worst);
    return 0;
}
