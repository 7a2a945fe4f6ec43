// SPDX-License-Identifier: GPL-3.0-or-later
// A real upload from the window to 40 devices on loopback (127.0.3.2 to 127.0.3.41): how
// late the window handles input meanwhile, and how the datagrams are paced.
//
// Usage: bench_upload [--parallel]
// Receivers run on a thread of their own and stamp each datagram as it arrives. Every
// 37 ms a thread of its own posts a key press to the editor, as the window system would; its
// delay is the time from posting to delivery, stalls of the window's thread included.
#include "app/window/mainwindow.h"
#include "app/editor/ruleeditor.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int devices = 40;

qint64 monotonicNanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// 40 devices, 173 messages: a send rule for every device and a receive rule for 13 of them.
QString document()
{
    QString text;
    for (int id = 2; id < 2 + devices; ++id)
        text += QStringLiteral("%1->t1,ax:%2 # escena\n").arg(id).arg(id == 2 + devices - 1 ? 2 : id + 1);
    for (int id = 2; id < 15; ++id)
        text += QStringLiteral("%1<-t1:%2@Vol[10,100]\n").arg(id).arg(id == 2 ? 2 + devices - 1 : id - 1);
    return text;
}

struct Arrival
{
    int device;
    qint64 at;
};

class Receivers
{
public:
    Receivers()
    {
        for (int i = 0; i < devices; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in address = {};
            address.sin_family = AF_INET;
            address.sin_port = htons(12000);
            address.sin_addr.s_addr = htonl((127u << 24) | (3u << 8) | unsigned(2 + i));
            // The kernel stamps each datagram as it lands, whatever this thread is doing.
            const int on = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                std::perror("bind");
                std::exit(1);
            }
            m_sockets.push_back(fd);
        }
        m_thread = std::thread([this] { run(); });
    }
    ~Receivers()
    {
        stop();
        for (int fd : m_sockets)
            ::close(fd);
    }
    // Stops receiving; only then are the arrivals read.
    std::vector<Arrival> arrivals()
    {
        stop();
        return m_arrivals;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    void run()
    {
        std::vector<pollfd> polled;
        for (int fd : m_sockets)
            polled.push_back({fd, POLLIN, 0});
        char buffer[256];
        while (!m_stop) {
            if (::poll(polled.data(), polled.size(), 20) <= 0)
                continue;
            for (size_t i = 0; i < polled.size(); ++i) {
                if (polled[i].revents & POLLIN)
                    m_arrivals.push_back({int(i) + 2, receive(polled[i].fd, buffer, sizeof buffer)});
            }
        }
    }

    // The arrival time on the system's real-time clock: fine for intervals of seconds.
    static qint64 receive(int fd, char *buffer, size_t size)
    {
        iovec part = {buffer, size};
        char control[CMSG_SPACE(sizeof(timespec))];
        msghdr message = {};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ::recvmsg(fd, &message, 0);
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec at = {};
                std::memcpy(&at, CMSG_DATA(c), sizeof at);
                return qint64(at.tv_sec) * 1000000000 + at.tv_nsec;
            }
        }
        return 0;
    }

    std::vector<int> m_sockets;
    std::vector<Arrival> m_arrivals;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class Window : public MainWindow
{
public:
    Window() : MainWindow({{QStringLiteral("127.0.3.1")}}) {}
};

// Stamps the key presses posted to the editor as they are delivered.
class InputProbe : public QObject
{
public:
    std::mutex lock;
    std::map<int, qint64> posted; // key code serial -> time posted
    std::vector<double> delays;   // milliseconds

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const qint64 now = monotonicNanoseconds();
            std::lock_guard<std::mutex> guard(lock);
            const auto it = posted.find(int(key->timestamp()));
            if (it != posted.end())
                delays.push_back(double(now - it->second) / 1e6);
        }
        return false;
    }
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[size_t(p * double(values.size() - 1))];
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool parallel = app.arguments().contains(QStringLiteral("--parallel"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cuarenta.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document().toUtf8()) < 0 || !file.flush())
        return 1;
    file.close();

    Receivers receivers;
    Window window;
    window.open_path(path);
    if (parallel) {
        for (QAction *action : window.findChildren<QAction *>()) {
            if (action->text() == QStringLiteral("Programar en paralelo"))
                action->setChecked(true);
        }
    }
    InputProbe probe;
    window.editor()->installEventFilter(&probe);
    std::atomic<bool> typing{false};
    std::atomic<bool> quitting{false};
    std::thread typist([&] {
        int serial = 0;
        while (!quitting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(37));
            if (!typing)
                continue;
            ++serial;
            {
                std::lock_guard<std::mutex> guard(probe.lock);
                probe.posted[serial] = monotonicNanoseconds();
            }
            auto *press = new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            press->setTimestamp(ulong(serial));
            QCoreApplication::postEvent(window.editor(), press);
        }
    });

    qint64 started = 0;
    qint64 ended = 0;
    QObject::connect(&window, &MainWindow::busy_changed, [&](bool busy) {
        if (!busy) {
            ended = monotonicNanoseconds();
            typing = false;
            QTimer::singleShot(300, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(200, [&] {
        typing = true;
        started = monotonicNanoseconds();
        window.upload();
    });
    app.exec();
    quitting = true;
    typist.join();

    const std::vector<Arrival> arrivals = receivers.arrivals();
    const int messages = int(arrivals.size());
    // Shortest interval between consecutive datagrams of one device, and of the whole upload.
    std::map<int, qint64> last;
    double shortestPerDevice = 1e9;
    double shortestOverall = 1e9;
    std::map<int, std::pair<qint64, qint64>> span; // device -> first, last arrival
    for (size_t i = 0; i < arrivals.size(); ++i) {
        const Arrival &a = arrivals[i];
        if (last.count(a.device))
            shortestPerDevice = std::min(shortestPerDevice, double(a.at - last[a.device]) / 1e6);
        if (i > 0)
            shortestOverall = std::min(shortestOverall, double(a.at - arrivals[i - 1].at) / 1e6);
        last[a.device] = a.at;
        if (!span.count(a.device))
            span[a.device] = {a.at, a.at};
        span[a.device].second = a.at;
    }
    qint64 longestDevice = 0;
    for (const auto &entry : span)
        longestDevice = std::max(longestDevice, entry.second.second - entry.second.first);
    const double total = double(ended - started) / 1e9;
    // From the first datagram: the upload itself, without saving and verifying.
    timespec real = {};
    clock_gettime(CLOCK_REALTIME, &real);
    const qint64 realNow = qint64(real.tv_sec) * 1000000000 + real.tv_nsec;
    const double sending = arrivals.empty()
                             ? 0
                             : double(ended - (arrivals.front().at - realNow + monotonicNanoseconds())) / 1e9;
    const double floor = 0.25 * messages;
    std::printf("mode: %s\n", parallel ? "side by side" : "one after another");
    std::printf("datagrams: %d to %zu devices\n", messages, span.size());
    std::printf("input delay: median %.2f ms, 99th percentile %.2f ms, max %.2f ms over %zu key presses\n",
                percentile(probe.delays, 0.5), percentile(probe.delays, 0.99), percentile(probe.delays, 1.0),
                probe.delays.size());
    std::printf("shortest interval: per device %.3f ms, between any two datagrams %.3f ms\n", shortestPerDevice,
                shortestOverall);
    std::printf("total: %.3f s from Subir to the end, %.3f s from the first datagram\n", total, sending);
    if (parallel) {
        // A device's own time: its messages and the pause after the last one.
        const double own = double(longestDevice) / 1e9 + 0.25;
        std::printf("longest device's own time: %.3f s; total / that = %.4f (from the first datagram %.4f)\n", own,
                    total / own, sending / own);
    } else {
        std::printf("floor 0.25 s x %d messages = %.2f s; total / floor = %.4f\n", messages, floor, total / floor);
    }
    return 0;
}
