// SPDX-License-Identifier: GPL-3.0-or-later
// An upload sequence on a hand-moved clock and a logging sender, with everything it tells:
// its transcript, progress, device states and outcome. For the tests of the upload sequence.
#pragma once

#include "manualclock.h"
#include "senderlog.h"
#include "upload/uploadsequence.h"
#include "language/verifier.h"

#include <QTest>

#include <map>
#include <memory>

// Unnamed, as in the test itself: pause would otherwise meet the C library's pause().
namespace {

const qint64 ms = ManualClock::millisecond;
const qint64 pause = UploadSequence::pauseNanoseconds;

// "5 programando 1/4", "5 falló 1/4 (permiso denegado) incompleto", "5 enviado".
inline QString describe(int id, const DeviceUploadState &state)
{
    static const std::map<DeviceState, QString> names = {{DeviceState::Waiting, "espera"},
                                                         {DeviceState::Programming, "programando"},
                                                         {DeviceState::Programmed, QString()},
                                                         {DeviceState::Failed, QString::fromUtf8("falló")},
                                                         {DeviceState::InvalidAddress, "no válida"},
                                                         {DeviceState::NotReached, "no alcanzado"}};
    const QString name = state.kind == DeviceState::Programmed ? state.doneWord() : names.at(state.kind);
    QString text = QString::number(id) + QLatin1Char(' ') + name;
    if (state.kind == DeviceState::Programming || state.kind == DeviceState::Failed)
        text += QStringLiteral(" %1/%2").arg(state.sent).arg(state.total);
    if (!state.reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(state.reason);
    if (state.incomplete)
        text += QStringLiteral(" incompleto");
    return text;
}

struct LoggedUpload
{
    ManualClock clock;
    SenderLog log;
    QString console;
    QList<QPair<int, int>> progress;
    QStringList states; // one line per deviceChanged()
    std::unique_ptr<UploadSequence> sequence;
    bool finished = false;
    UploadSequence::Outcome outcome = UploadSequence::Outcome::Uploaded;

    void start(const QString &text, const QString &network = QStringLiteral("192.168.1."),
               const UploadSequence::Options &options = UploadSequence::Options())
    {
        const VerificationResult verified = Verifier::verify(text);
        QVERIFY(!verified.error);
        console = verified.console;
        log.clock = &clock;
        sequence = std::make_unique<UploadSequence>(log.factory(), clock);
        QObject::connect(sequence.get(), &UploadSequence::transcript, [this](const QString &t) { console += t; });
        QObject::connect(sequence.get(), &UploadSequence::progress, [this](int done, int total) {
            progress.append({done, total});
        });
        QObject::connect(sequence.get(), &UploadSequence::deviceChanged,
                         [this](int id, const DeviceUploadState &state) { states.append(describe(id, state)); });
        QObject::connect(sequence.get(), &UploadSequence::finished, [this](UploadSequence::Outcome o) {
            finished = true;
            outcome = o;
        });
        sequence->start(verified, network, options);
    }

    void run(const QString &text, const QString &network = QStringLiteral("192.168.1."))
    {
        start(text, network);
        clock.runToEnd();
        QVERIFY(finished);
    }

    // Moves the clock on, one wake-up at a time, until `count` datagrams have gone out.
    void runUntilDatagrams(int count)
    {
        while (log.datagrams().size() < count && clock.advanceToWake()) {
        }
        QCOMPARE(log.datagrams().size(), count);
    }
};

const QString example = QStringLiteral("5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");

// The datagrams of one device, in order.
inline QStringList datagramsTo(const SenderLog &log, const QString &address)
{
    QStringList lines;
    for (const QString &line : log.datagrams()) {
        if (line.startsWith(address + QLatin1Char(' ')))
            lines.append(line);
    }
    return lines;
}

inline UploadSequence::Options sideBySide()
{
    UploadSequence::Options options;
    options.mode = UploadSequence::Mode::SideBySide;
    return options;
}

} // namespace
