// SPDX-License-Identifier: GPL-3.0-or-later
// qcfc lsp as an editor meets it, through its pipes: from a one-character change to the
// diagnostics published for it, and the answer times of completion and hover, on documents
// of 1,000, 10,000 and 100,000 lines.
//
//   bench_lsp [QCFC] [warned]
//   bench_lsp [QCFC] uses
//
// "warned" uses the editor benchmarks' document, where most rules never meet; by default the
// rules all meet, as in a finished installation. "uses" opens documents of 1,000,000 lines
// and asks for a device's definition, its references and the symbols: the time to the whole
// answer, its size, and the server's peak memory while it answers.
#include "benchdocument.h"
#include "cli/lsp/lspframing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString uri = QStringLiteral("file:///bench.qcf");

// 100,000 lines of every kind whose routes all meet: each sender's destination listens for
// both its sensors.
QString meetingDocument(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int device = 2 + (i / 4) % 200;
        const int listener = 2 + (i / 4 + 7) % 200;
        switch (i % 4) {
        case 0:
            text += QStringLiteral("%1->t1,ax:%2 # escena\n").arg(device).arg(listener);
            break;
        case 1:
            text += QStringLiteral("%1<-t1:%2@Vol[10,100]\n").arg(listener).arg(device);
            break;
        case 2:
            text += QStringLiteral("%1<-ax:%2@Onda2 # sube\n").arg(listener).arg(device);
            break;
        default:
            text += QStringLiteral("# luces y sonido %1\n").arg(i);
        }
    }
    return text;
}

class Client
{
public:
    explicit Client(const QString &program)
    {
        m_process.start(program, {QStringLiteral("lsp")});
        m_process.waitForStarted();
    }
    ~Client()
    {
        send(QJsonObject{{"id", 999999}, {"method", "shutdown"}});
        waitFor([](const QJsonObject &m) { return m.value("id").toInt() == 999999; });
        send(QJsonObject{{"method", "exit"}});
        m_process.waitForFinished();
    }

    static QByteArray framed(QJsonObject message)
    {
        message.insert("jsonrpc", "2.0");
        const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
        return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    void send(const QJsonObject &message) { m_process.write(framed(message)); }
    qint64 pid() const { return m_process.processId(); }
    void sendFramed(const QByteArray &bytes) { m_process.write(bytes); }

    // The diagnostics published for a version, told without reading the whole message: an
    // editor's own reading of a long list is not the server's time.
    bool waitForDiagnostics(int version)
    {
        const QByteArray wanted = "\"version\":" + QByteArray::number(version);
        for (;;) {
            LspFraming::Frame frame;
            while (m_framing.next(&frame)) {
                const int at = frame.body.lastIndexOf("\"version\":");
                if (frame.body.contains("publishDiagnostics") && at >= 0
                    && frame.body.mid(at, wanted.size() + 1) == wanted + '}')
                    return true;
            }
            if (!m_process.waitForReadyRead(60000))
                return false;
            const QByteArray bytes = m_process.readAllStandardOutput();
            m_framing.feed(bytes.constData(), bytes.size());
        }
    }

    template <typename Wanted>
    QJsonObject waitFor(Wanted wanted)
    {
        for (;;) {
            LspFraming::Frame frame;
            while (m_framing.next(&frame)) {
                const QJsonObject message = QJsonDocument::fromJson(frame.body).object();
                if (wanted(message))
                    return message;
            }
            if (!m_process.waitForReadyRead(60000))
                return {};
            const QByteArray bytes = m_process.readAllStandardOutput();
            m_framing.feed(bytes.constData(), bytes.size());
        }
    }

    // The body of the answer to request id, told from its start without parsing it: the
    // server's objects put "id" first.
    QByteArray waitForAnswer(int id)
    {
        const QByteArray start = "{\"id\":" + QByteArray::number(id) + ',';
        for (;;) {
            LspFraming::Frame frame;
            while (m_framing.next(&frame)) {
                if (frame.body.startsWith(start))
                    return frame.body;
            }
            if (!m_process.waitForReadyRead(600000))
                return {};
            const QByteArray bytes = m_process.readAllStandardOutput();
            m_framing.feed(bytes.constData(), bytes.size());
        }
    }

private:
    QProcess m_process;
    // Answers as large as the server may make them.
    LspFraming m_framing{qint64(1) << 32};
};

QJsonObject position(int line, int character)
{
    return {{"line", line}, {"character", character}};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10];
}

void measure(const QString &program, int lines, bool warned)
{
    const QString text = warned ? document(lines) : meetingDocument(lines);
    Client client(program);
    client.send({{"id", 1}, {"method", "initialize"}, {"params", QJsonObject{{"capabilities", QJsonObject()}}}});
    client.waitFor([](const QJsonObject &m) { return m.value("id").toInt() == 1; });
    client.send({{"method", "initialized"}, {"params", QJsonObject()}});
    // From the message's first byte sent, its JSON made beforehand.
    const QByteArray open = Client::framed(
        {{"method", "textDocument/didOpen"},
         {"params", QJsonObject{{"textDocument",
                                 QJsonObject{{"uri", uri}, {"languageId", "qcf"}, {"version", 1}, {"text", text}}}}}});
    QElapsedTimer opened;
    opened.start();
    client.sendFramed(open);
    const QJsonObject first = client.waitFor([](const QJsonObject &m) { return m.contains("method"); });
    const double openMs = opened.nsecsElapsed() / 1e6;
    const int published = first.value("params").toObject().value("diagnostics").toArray().size();

    // One character typed into the middle of the document and taken out again, alternately
    // in a comment and in a rule (where it makes an error and mends it).
    std::vector<double> changes;
    const int middle = (lines / 2) & ~3;
    for (int i = 0; i < 41; ++i) {
        const int line = middle + (i % 4 < 2 ? 3 : 1);
        const int column = i % 4 < 2 ? 2 : 10;
        const bool typing = i % 2 == 0;
        const QJsonObject range{{"start", position(line, column)},
                                {"end", position(line, typing ? column : column + 1)}};
        const int version = 2 + i;
        const QByteArray change = Client::framed(
            {{"method", "textDocument/didChange"},
             {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", version}}},
                                    {"contentChanges",
                                     QJsonArray{QJsonObject{{"range", range}, {"text", typing ? "x" : ""}}}}}}});
        QElapsedTimer timer;
        timer.start();
        client.sendFramed(change);
        client.waitForDiagnostics(version);
        changes.push_back(timer.nsecsElapsed() / 1e6);
    }

    // After the sender's arrow, where the sensors are offered.
    const int afterArrow = int(QString::number(2 + (middle / 4) % 200).size()) + 2;
    std::vector<double> completions;
    std::vector<double> hovers;
    for (int i = 0; i < 41; ++i) {
        QElapsedTimer timer;
        timer.start();
        client.send({{"id", 100 + i},
                     {"method", "textDocument/completion"},
                     {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}},
                                            {"position", position(middle, afterArrow)}}}});
        client.waitFor([i](const QJsonObject &m) { return m.value("id").toInt() == 100 + i; });
        completions.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        client.send({{"id", 200 + i},
                     {"method", "textDocument/hover"},
                     {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}}},
                                            {"position", position(middle + 1, 4)}}}});
        client.waitFor([i](const QJsonObject &m) { return m.value("id").toInt() == 200 + i; });
        hovers.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("%7d lines  %6d diagnostics  open %8.2f ms  change→diagnostics median %7.3f ms (p90 %7.3f)  "
                "completion %6.3f ms  hover %6.3f ms\n",
                lines, published, openMs, median(changes), percentile90(changes), median(completions), median(hovers));
    std::fflush(stdout);
}

// A line of a process's status in KiB: "VmHWM" (the peak resident memory since the last
// reset) or "VmRSS" (what it holds now).
qint64 statusKiB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak back to what the process holds now (Linux: "5" to clear_refs).
void resetPeak(qint64 pid)
{
    QFile refs(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A million lines of one device's rules: device 5 sends to 7 and 10-20, 7 listens to 5, 5
// listens to 7. Every line names 5.
QString oneDeviceDocument(int lines)
{
    static const char *const kinds[] = {"5->t1,ax:7,10-20 # escena\n", "7<-t1:5@Vol[10,100]\n",
                                        "5<-ax:7@Onda2 # sube\n", "5->t2:7\n"};
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QLatin1String(kinds[i % 4]);
    return text;
}

struct UsesRequest
{
    const char *label;
    const char *method;
    bool declaration;
};

// Each request in a server of its own, so that what an earlier answer left in the heap does
// not hide what this one takes.
void measureUses(const QString &program, const QString &name, const QString &text, int line, int character)
{
    std::printf("%s\n", qPrintable(name));
    const UsesRequest requests[] = {{"definition", "textDocument/definition", false},
                                    {"references", "textDocument/references", false},
                                    {"references with the declaration", "textDocument/references", true},
                                    {"documentSymbol", "textDocument/documentSymbol", false}};
    for (const UsesRequest &request : requests) {
        Client client(program);
        client.send({{"id", 1}, {"method", "initialize"}, {"params", QJsonObject{{"capabilities", QJsonObject()}}}});
        client.waitFor([](const QJsonObject &m) { return m.value("id").toInt() == 1; });
        client.send({{"method", "initialized"}, {"params", QJsonObject()}});
        client.send(
            {{"method", "textDocument/didOpen"},
             {"params",
              QJsonObject{{"textDocument",
                           QJsonObject{{"uri", uri}, {"languageId", "qcf"}, {"version", 1}, {"text", text}}}}}});
        client.waitForDiagnostics(1);
        const qint64 opening = statusKiB(client.pid(), "VmHWM");
        resetPeak(client.pid());
        const qint64 held = statusKiB(client.pid(), "VmRSS");
        QJsonObject params{{"textDocument", QJsonObject{{"uri", uri}}}, {"position", position(line, character)}};
        if (request.declaration)
            params.insert("context", QJsonObject{{"includeDeclaration", true}});
        std::vector<double> times;
        QByteArray answer;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer timer;
            timer.start();
            client.send({{"id", 10 + run}, {"method", request.method}, {"params", params}});
            answer = client.waitForAnswer(10 + run);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const qint64 peak = statusKiB(client.pid(), "VmHWM");
        std::printf("  %-32s %8d results %10d bytes  median %8.1f ms (%.1f–%.1f)  peak %7lld KiB, "
                    "%7lld above the %lld held once open (%lld while opening)\n",
                    request.label, int(answer.count("\"range\"")), int(answer.size()), median(times),
                    *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()), peak,
                    peak - held, held, opening);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool warned = arguments.removeAll(QStringLiteral("warned")) > 0;
    const bool uses = arguments.removeAll(QStringLiteral("uses")) > 0;
    const QString program = arguments.value(0, QCoreApplication::applicationDirPath() + QStringLiteral("/qcfc"));
    if (uses) {
        // Device 5 at the start of the middle line, in both documents.
        const int middle = 500000;
        measureUses(program, QStringLiteral("rules that meet, 1,000,000 lines, device 5"), meetingDocument(1000000),
                    middle + 12, 0);
        measureUses(program, QStringLiteral("one device, 1,000,000 lines, device 5"), oneDeviceDocument(1000000),
                    middle, 0);
        return 0;
    }
    for (int lines : {1000, 10000, 100000})
        measure(program, lines, warned);
    return 0;
}
