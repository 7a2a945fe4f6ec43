// SPDX-License-Identifier: GPL-3.0-or-later
// The hints on a corpus of slips newcomers make, and what a hint costs on a long line.
//
//   bench_hints corpus [SLIPS] [-v]   the share of slips whose hint names the fix
//   bench_hints check [QCFC]          qcfc check on 1 MB faulty lines against a typical document
//   bench_hints lsp [QCFC]            qcfc lsp, per keystroke, on the same lines
//
// corpus reads bench/slips.tsv (the slip, the line meant or "-", a piece a hint naming the
// fix holds). A slip's hint names the fix when its one clear fix gives the line meant, when
// one of its choices does, when it quotes the line meant, or, with no line meant, when its
// text holds the piece.
// It misleads when its one clear fix gives another line, or its choices leave the line meant
// out. Anything else is generic. -v prints each slip with its hint.
#include "cli/lsp/lspframing.h"
#include "language/fixhint.h"
#include "language/ruleline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum class Verdict { Names, Generic, Misleads, NoError };

Verdict judge(const QString &slip, const QString &meant, const QString &piece, LineHint *hint)
{
    const RuleLine rule = RuleLine::read(slip);
    if (!rule.isError())
        return Verdict::NoError;
    *hint = FixHint::of(slip, rule);
    if (const TextFix *fix = hint->fix()) {
        if (meant == QLatin1String("-"))
            return Verdict::Misleads;
        return fix->applied(slip) == meant ? Verdict::Names : Verdict::Misleads;
    }
    if (!hint->fixes.isEmpty() && meant != QLatin1String("-")) {
        for (const TextFix &fix : hint->fixes)
            if (fix.applied(slip) == meant)
                return Verdict::Names;
        return Verdict::Misleads;
    }
    // A line was meant and no edit gives it: the hint names the fix only by quoting that line.
    if (meant != QLatin1String("-"))
        return hint->text.contains(QString::fromUtf8("«%1»").arg(meant)) ? Verdict::Names : Verdict::Generic;
    return hint->text.contains(piece) ? Verdict::Names : Verdict::Generic;
}

int corpus(const QString &path, bool verbose)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_hints: cannot read %s\n", qPrintable(path));
        return 2;
    }
    int counts[4] = {0, 0, 0, 0};
    const char *names[4] = {"names the fix", "generic", "MISLEADS", "NO ERROR"};
    for (const QByteArray &bytes : file.readAll().split('\n')) {
        if (bytes.isEmpty() || bytes.startsWith('#'))
            continue;
        const QString row = QString::fromUtf8(bytes);
        // A slip may hold tabs of its own: the two last fields are told from the end.
        const int second = int(row.lastIndexOf(QLatin1Char('\t')));
        const int first = int(row.lastIndexOf(QLatin1Char('\t'), second - 1));
        const QString slip = row.left(first);
        LineHint hint;
        const Verdict verdict = judge(slip, row.mid(first + 1, second - first - 1), row.mid(second + 1), &hint);
        ++counts[int(verdict)];
        if (verbose || verdict == Verdict::Misleads || verdict == Verdict::NoError)
            std::printf("%-13s %s\n    %s%s\n", names[int(verdict)], qPrintable(slip), qPrintable(hint.text),
                        hint.fix() ? qPrintable(QStringLiteral(" [") + hint.fix()->title() + QLatin1Char(']')) : "");
    }
    const int all = counts[0] + counts[1] + counts[2] + counts[3];
    std::printf("%d slips: %d name the fix (%.1f %%), %d generic, %d mislead, %d are no error\n", all, counts[0],
                all ? 100.0 * counts[0] / all : 0.0, counts[1], counts[2], counts[3]);
    return 0;
}

// Faulty lines of about a megabyte, each of a kind the hints look at.
std::vector<std::pair<const char *, QByteArray>> faultyLines()
{
    const int size = 1000000;
    return {
        {"action word", "5->t1:7\n7<-t1:5@" + QByteArray(size, 'x') + '\n'},
        {"sensor word", "5->" + QByteArray(size, 'x') + ":7\n"},
        {"destinations", "5->t1:" + QByteArray("7 ").repeated(size / 2) + '\n'},
        {"text after action", "7<-t1:5@Vol " + QByteArray(size, 'x') + '\n'},
        {"blanks in rule", "7<-t1:5@Vol" + QByteArray(size, ' ') + "x\n"},
        {"look-alikes", "5->t1:" + QString(QChar(0xff17)).repeated(size / 3).toUtf8() + '\n'},
        {"sensor list", "5->" + QByteArray("t1;").repeated(size / 3) + ":7\n"},
        {"mapping", "7<-t1:5@Vol[" + QByteArray(size, '1') + '\n'},
        {"arrow", '5' + QByteArray(size, '-') + ">t1:7\n"},
    };
}

// About a megabyte of the four kinds of line of the other benchmarks, every route meeting.
QByteArray typicalDocument()
{
    QByteArray text;
    for (int i = 0; text.size() < 1000000; ++i) {
        const int device = 2 + (i / 4) % 200;
        const int listener = 2 + (i / 4 + 7) % 200;
        switch (i % 4) {
        case 0:
            text += QStringLiteral("%1->t1,ax:%2 # escena\n").arg(device).arg(listener).toUtf8();
            break;
        case 1:
            text += QStringLiteral("%1<-t1:%2@Vol[10,100]\n").arg(listener).arg(device).toUtf8();
            break;
        case 2:
            text += QStringLiteral("%1<-ax:%2@Onda2 # sube\n").arg(listener).arg(device).toUtf8();
            break;
        default:
            text += QStringLiteral("# luces y sonido %1\n").arg(i).toUtf8();
        }
    }
    return text;
}

// The median whole-process time of qcfc check on text, in milliseconds.
double checkTime(const QString &qcfc, const QByteArray &text, int runs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.qcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        return -1;
    file.close();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(qcfc, {QStringLiteral("check"), path});
        process.waitForFinished(-1);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int check(const QString &qcfc)
{
    const int runs = 21;
    const QByteArray typical = typicalDocument();
    const double empty = checkTime(qcfc, "5->t1:7\n", runs);
    const double base = checkTime(qcfc, typical, runs) - empty;
    std::printf("qcfc check, median of %d, start-up (%.1f ms) taken off\n", runs, empty);
    std::printf("%-20s %9.2f ms %8.2f ns/byte\n", "typical document", base, base * 1e6 / typical.size());
    for (const auto &[name, text] : faultyLines()) {
        const double time = checkTime(qcfc, text, runs) - empty;
        std::printf("%-20s %9.2f ms %8.2f ns/byte  %.2f x typical\n", name, time, time * 1e6 / text.size(),
                    (time / text.size()) / (base / typical.size()));
    }
    return 0;
}

// A language client on qcfc lsp's pipes, reading its frames.
class Client
{
public:
    explicit Client(const QString &qcfc)
    {
        m_process.start(qcfc, {QStringLiteral("lsp")});
        m_process.waitForStarted();
        send({{"id", 1}, {"method", "initialize"}, {"params", QJsonObject{{"capabilities", QJsonObject()}}}});
        waitForId(1);
        send({{"method", "initialized"}, {"params", QJsonObject()}});
    }
    ~Client()
    {
        send({{"id", 99}, {"method", "shutdown"}});
        waitForId(99);
        send({{"method", "exit"}});
        m_process.waitForFinished();
    }
    void send(QJsonObject message)
    {
        message.insert("jsonrpc", "2.0");
        const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
        m_process.write("Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }
    // Until the diagnostics of that version are published; bodies are searched, not parsed.
    void waitForVersion(int version)
    {
        const QByteArray mark = ",\"version\":" + QByteArray::number(version) + "}}";
        waitFor([&](const QByteArray &body) { return body.contains("publishDiagnostics") && body.endsWith(mark); });
    }
    void waitForId(int id)
    {
        const QByteArray mark = "\"id\":" + QByteArray::number(id) + ',';
        waitFor([&](const QByteArray &body) { return body.contains(mark); });
    }

private:
    template <typename Test>
    void waitFor(Test test)
    {
        for (;;) {
            LspFraming::Frame frame;
            while (m_framing.next(&frame))
                if (!frame.isError && test(frame.body))
                    return;
            if (!m_process.waitForReadyRead(60000))
                return;
            const QByteArray bytes = m_process.readAllStandardOutput();
            m_framing.feed(bytes.constData(), bytes.size());
        }
    }
    QProcess m_process;
    LspFraming m_framing;
};

// The median time from a one-character change at the end of the first line of text that
// holds at, typed and taken out again, to its diagnostics, in milliseconds.
double keystrokeTime(const QString &qcfc, const QByteArray &text, int runs)
{
    Client client(qcfc);
    const QString uri = QStringLiteral("file:///bench.qcf");
    const QString document = QString::fromUtf8(text);
    client.send(
        {{"method", "textDocument/didOpen"},
         {"params",
          QJsonObject{{"textDocument",
                       QJsonObject{{"uri", uri}, {"languageId", "qcf"}, {"version", 1}, {"text", document}}}}}});
    client.waitForVersion(1);
    const QStringList lines = document.split(QLatin1Char('\n'));
    const int line = lines.size() > 2 ? 1 : 0;
    const int column = int(lines.at(line).size());
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const bool typing = i % 2 == 0;
        const QJsonObject range{{"start", QJsonObject{{"line", line}, {"character", column}}},
                                {"end", QJsonObject{{"line", line}, {"character", typing ? column : column + 1}}}};
        QElapsedTimer timer;
        timer.start();
        client.send(
            {{"method", "textDocument/didChange"},
             {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", uri}, {"version", i + 2}}},
                                    {"contentChanges",
                                     QJsonArray{QJsonObject{{"range", range}, {"text", typing ? "x" : ""}}}}}}});
        client.waitForVersion(i + 2);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int lsp(const QString &qcfc)
{
    const int runs = 21;
    const QByteArray typical = typicalDocument();
    const double base = keystrokeTime(qcfc, typical, runs);
    std::printf("qcfc lsp, keystroke to diagnostics, median of %d\n", runs);
    std::printf("%-20s %9.2f ms (a line of a 1 MB document)\n", "typical document", base);
    for (const auto &[name, text] : faultyLines()) {
        const double time = keystrokeTime(qcfc, text, runs);
        std::printf("%-20s %9.2f ms %8.2f ns/byte of the line\n", name, time, time * 1e6 / text.size());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0, QStringLiteral("corpus"));
    const QString qcfc = arguments.value(1, QCoreApplication::applicationDirPath() + QStringLiteral("/qcfc"));
    if (mode == QLatin1String("corpus"))
        return corpus(arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))
                          ? arguments.at(1)
                          : QStringLiteral(QUIMBELO_SOURCE_DIR "/bench/slips.tsv"),
                      arguments.contains(QStringLiteral("-v")));
    if (mode == QLatin1String("check"))
        return check(qcfc);
    if (mode == QLatin1String("lsp"))
        return lsp(qcfc);
    std::fprintf(stderr, "bench_hints: corpus [SLIPS] [-v] | check [QCFC] | lsp [QCFC]\n");
    return 2;
}
