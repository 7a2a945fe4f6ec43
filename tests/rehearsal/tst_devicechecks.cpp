// SPDX-License-Identifier: GPL-3.0-or-later
// What a virtual device makes of each datagram and of a programming: the decoder's table of
// datagrams, then whole sequences of messages with the times they came at.
#include "rehearsal/datagramdecoder.h"
#include "rehearsal/virtualdevicestate.h"
#include "upload/oscmessage.h"

#include <lo/lo.h>

#include <QtTest>

#include <cstdlib>

namespace {

using Kind = ReceivedMessage::Kind;

// Encodes through OscMessage, so the decoder is tested on the bytes that class produces. Each
// integer takes four bytes: /initprog with one is 20 bytes long (12 for the padded name, 4 for the
// type tags, 4 for the value), and /send with eight is 52 (8 + 12 + 32). Rows that cut or lengthen
// a datagram depend on these sizes.
QByteArray osc(const char *name, const QVector<int> &arguments)
{
    return OscMessage(name, arguments).toDatagram();
}

// A message liblo encodes with whatever types the test gives: "i" an int32, "f" a float,
// "s" a string.
QByteArray mixed(const char *name, const char *types)
{
    lo_message message = lo_message_new();
    for (const char *type = types; *type; ++type) {
        if (*type == 'i')
            lo_message_add_int32(message, 1);
        else if (*type == 'f')
            lo_message_add_float(message, 1.5f);
        else
            lo_message_add_string(message, "x");
    }
    size_t size = 0;
    // With nullptr as the buffer, liblo allocates one and writes its length to size. It belongs to
    // the caller, apart from the message, and is released with free.
    void *bytes = lo_message_serialise(message, name, nullptr, &size);
    // The length has to be given, since OSC pads with zero bytes and a C string would end at the
    // first. QByteArray copies, so the buffer can be freed next.
    const QByteArray datagram(static_cast<const char *>(bytes), int(size));
    std::free(bytes);
    lo_message_free(message);
    return datagram;
}

const QByteArray initprog = osc("/initprog", {0});
const QByteArray commit = osc("/commit", {0});
const QByteArray endprog = osc("/endprog", {0});
// The eight values are the two mask bytes, high then low, and three pairs of destination ends.
// Here 129 is 128 + 1, bits 7 and 0, which the rule lines write as ax and t1; the pairs are 7-7,
// 9-12 and an unused 0-0.
const QByteArray sendRecord = osc("/send", {0, 129, 7, 7, 9, 12, 0, 0});
// Sensor 0, sender 5, action 5, and a mapping from 10 to 100. A 255 in either of the last two
// places stands for a value that is not given.
const QByteArray receiveRecord = osc("/receive", {0, 5, 5, 10, 100});

} // namespace

// QtTest keeps the cells of a table by their metatype, so this enum has to be declared to Qt
// before addColumn and QFETCH can use it. The macro must stand at global scope.
Q_DECLARE_METATYPE(ReceivedMessage::Kind)

class TestDeviceChecks : public QObject
{
    Q_OBJECT
private slots:
    // A slot ending in _data is no test: QtTest runs it first to fill the table for the slot of
    // the same name. Rename the two together, or QFETCH finds no data.
    void decoding_data();
    void decoding();
    void programming_data();
    void programming();
    void recordsHeldAreTheLatestProgramming();
    void stopLeavesAProgrammingIncomplete();
    void bytesThatAreNoMessageTakeNoTimeOfThePace();
    void damagedDatagramsAreOnlyReported();
};

// The name decides the kind, even when the arguments are wrong. wellFormed tells whether the
// number and types of the arguments fit; a value out of range is a problem but leaves it true.
// Unknown names and unreadable bytes are not well formed.
void TestDeviceChecks::decoding_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QString>("problem"); // the start of the first problem; empty: none

    QTest::newRow("initprog") << initprog << Kind::Initprog << true << "";
    QTest::newRow("send") << sendRecord << Kind::Send << true << "";
    QTest::newRow("receive") << receiveRecord << Kind::Receive << true << "";
    QTest::newRow("receive, sender 999, no mapping")
        << osc("/receive", {15, 999, 20, 255, 255}) << Kind::Receive << true << "";
    // A 255 before a real last value is a mapping of one value and is accepted; the reverse, 10
    // then 255, is reported in a row below.
    QTest::newRow("receive, only the last mapping value")
        << osc("/receive", {0, 5, 5, 255, 7}) << Kind::Receive << true << "";
    QTest::newRow("commit") << commit << Kind::Commit << true << "";
    QTest::newRow("endprog") << endprog << Kind::Endprog << true << "";

    QTest::newRow("send with seven integers")
        << osc("/send", {0, 1, 7, 7, 0, 0, 0}) << Kind::Send << false << "/send lleva 8 enteros, no 7";
    QTest::newRow("receive with six integers")
        << osc("/receive", {0, 5, 5, 10, 100, 0}) << Kind::Receive << false << "/receive lleva 5 enteros, no 6";
    QTest::newRow("initprog without its 0") << osc("/initprog", {}) << Kind::Initprog << false
                                            << "/initprog lleva 1 entero, no 0";
    QTest::newRow("commit with 5") << osc("/commit", {5}) << Kind::Commit << true << "/commit lleva 0, no 5";
    QTest::newRow("a float among the record")
        << mixed("/receive", "iifii") << Kind::Receive << false
        << "/receive: el argumento 3 es de tipo «f», no un entero de 32 bits";
    QTest::newRow("a string for endprog's 0")
        << mixed("/endprog", "s") << Kind::Endprog << false << "/endprog: el argumento 1 es de tipo «s»";

    QTest::newRow("sensor 16") << osc("/receive", {16, 5, 5, 255, 255}) << Kind::Receive << true
                               << "/receive: el sensor es 16, fuera de 0-15";
    QTest::newRow("action 21") << osc("/receive", {0, 5, 21, 255, 255}) << Kind::Receive << true
                               << "/receive: la acción es 21, fuera de 0-20";
    QTest::newRow("sender 1000") << osc("/receive", {0, 1000, 5, 255, 255}) << Kind::Receive << true
                                 << "/receive: el emisor es 1000";
    QTest::newRow("mapping 128") << osc("/receive", {0, 5, 5, 10, 128}) << Kind::Receive << true
                                 << "/receive: el valor 2 del mapeo es 128";
    QTest::newRow("mapping's first value without its last")
        << osc("/receive", {0, 5, 5, 10, 255}) << Kind::Receive << true
        << "/receive: el mapeo tiene primer valor y no último";
    QTest::newRow("mask byte 256") << osc("/send", {0, 256, 7, 7, 0, 0, 0, 0}) << Kind::Send << true
                                   << "/send: el byte bajo de la máscara es 256";
    QTest::newRow("no sensor") << osc("/send", {0, 0, 7, 7, 0, 0, 0, 0}) << Kind::Send << true
                               << "/send: la máscara no envía ningún sensor";
    QTest::newRow("destination 255") << osc("/send", {0, 1, 7, 255, 0, 0, 0, 0}) << Kind::Send << true
                                     << "/send: el destino 1 nombra 255, fuera de 2-254";
    QTest::newRow("half a destination") << osc("/send", {0, 1, 7, 0, 0, 0, 0, 0}) << Kind::Send << true
                                        << "/send: el destino 1 tiene un extremo 0";
    // A 0-0 pair is an unused destination and belongs after the used ones. Here the pairs are 0-0,
    // 7-7 and 0-0, so the second is named.
    QTest::newRow("a destination after an empty one")
        << osc("/send", {0, 1, 0, 0, 7, 7, 0, 0}) << Kind::Send << true << "/send: el destino 2 viene tras";
    QTest::newRow("no destination") << osc("/send", {0, 1, 0, 0, 0, 0, 0, 0}) << Kind::Send << true
                                    << "/send: no tiene ningún destino";

    QTest::newRow("unknown name") << osc("/reboot", {0}) << Kind::Unknown << false << "mensaje desconocido: /reboot";
    // The name and the type tags take 8 + 12 bytes, so 40 bytes leave 20 for the arguments: five
    // of the eight integers that the tags promise.
    QTest::newRow("truncated in the arguments") << sendRecord.left(40) << Kind::NotOsc << false
                                                << "no es un mensaje OSC: sus argumentos están cortados";
    QTest::newRow("truncated in the type tags") << sendRecord.left(12) << Kind::NotOsc << false
                                                << "no es un mensaje OSC";
    QTest::newRow("a byte more") << sendRecord + '\0' << Kind::NotOsc << false
                                 << "no es un mensaje OSC: su longitud";
    // At 56 bytes the length is a multiple of four, as OSC asks, so it must also be compared with
    // the 52 that the type tags account for.
    QTest::newRow("four bytes more") << sendRecord + QByteArray(4, '\0') << Kind::NotOsc << false
                                     << "no es un mensaje OSC: su longitud";
    QTest::newRow("oversized") << QByteArray(DatagramDecoder::longest + 1, '\0') << Kind::NotOsc << false
                               << "datagrama demasiado largo: 1025 bytes";
    // The limit outweighs a readable start: the first 52 bytes would decode on their own, yet the
    // datagram is refused for its 52 + 2000 bytes.
    QTest::newRow("oversized, but a message at its start")
        << sendRecord + QByteArray(2000, 'x') << Kind::NotOsc << false << "datagrama demasiado largo: 2052 bytes";
    QTest::newRow("text") << QByteArray("hello world!") << Kind::NotOsc << false
                          << "no es un mensaje OSC: no empieza por una dirección";
    QTest::newRow("empty") << QByteArray() << Kind::NotOsc << false << "no es un mensaje OSC";
    QTest::newRow("no type tags") << QByteArray("/send\0\0\0", 8) << Kind::NotOsc << false
                                  << "no es un mensaje OSC: le falta la lista de tipos";
    // A bundle header of 16 bytes, the size of its element, hex 14 or 20, then an /initprog of
    // that size. The element would decode on its own, so the row shows that bundles are not
    // unpacked.
    QTest::newRow("bundle") << QByteArray("#bundle\0\0\0\0\0\0\0\0\1", 16) + QByteArray("\0\0\0\x14", 4) + initprog
                            << Kind::NotOsc << false << "un paquete OSC («#bundle»)";
    // clang-format on
}

void TestDeviceChecks::decoding()
{
    QFETCH(QByteArray, datagram);
    QFETCH(Kind, kind);
    QFETCH(bool, wellFormed);
    QFETCH(QString, problem);

    const ReceivedMessage message = DatagramDecoder::decode(datagram);
    QCOMPARE(message.kind, kind);
    QCOMPARE(message.wellFormed, wellFormed);
    QCOMPARE(message.size, datagram.size());
    // The table gives the beginning of the first problem, so the rest of its wording and later
    // problems can change without breaking a row. A failure prints the whole list.
    if (problem.isEmpty())
        QVERIFY2(message.problems.isEmpty(), qPrintable(message.problems.join('|')));
    else
        QVERIFY2(!message.problems.isEmpty() && message.problems.first().startsWith(problem),
                 qPrintable(message.problems.join('|')));
    if (kind == Kind::Send && wellFormed)
        QCOMPARE(message.arguments.size(), 8);
}

namespace {

// Times and gaps are in nanoseconds; this is how many make a millisecond.
constexpr qint64 ms = 1000000;

// Feeds datagrams to one device, each the given milliseconds after the one before, and
// returns every message with what the device made of it.
struct Fed
{
    VirtualDeviceState state;
    QVector<ReceivedMessage> messages;

    void feed(const QVector<QPair<QByteArray, int>> &datagrams)
    {
        qint64 time = 1000 * ms;
        for (const auto &[datagram, after] : datagrams) {
            // ms is 64 bits wide and makes the product so too: the row with a minute gives 60000 *
            // 1000000, beyond 32 bits.
            time += after * ms;
            ReceivedMessage message = DatagramDecoder::decode(datagram);
            message.device = 7;
            message.time = time;
            // take also writes to the message: its gap, whether it is set apart, and the problems
            // that come from its place in the sequence. Appending before this call would lose
            // them.
            state.take(message);
            messages.append(message);
        }
    }
    // Puts the name of its message before each problem. Bytes that are no message have an empty
    // name, so their entry begins with the arrow, as in the row with junk.
    QStringList problems() const
    {
        QStringList all;
        for (const ReceivedMessage &message : messages) {
            for (const QString &problem : message.problems)
                all.append(QString::fromLatin1(message.name) + " → " + problem);
        }
        return all;
    }
};

using Datagrams = QVector<QPair<QByteArray, int>>;

} // namespace

void TestDeviceChecks::programming_data()
{
    // clang-format off
    QTest::addColumn<Datagrams>("datagrams");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("records"); // held at the end
    QTest::addColumn<int>("apart");
    QTest::addColumn<QStringList>("problems"); // "name → problem" in order

    QTest::newRow("a whole programming at the pace")
        << Datagrams{{initprog, 0}, {sendRecord, 250}, {receiveRecord, 250}, {commit, 250}, {endprog, 250}}
        << "programado" << 2 << 0 << QStringList();
    QTest::newRow("a gap late by a minute is fine")
        << Datagrams{{initprog, 0}, {receiveRecord, 60000}, {commit, 250}, {endprog, 250}} << "programado" << 1
        << 0 << QStringList();
    QTest::newRow("half way") << Datagrams{{initprog, 0}, {sendRecord, 250}} << "programando 1" << 1 << 0
                              << QStringList();
    // 249 ms is reported and the 250 ms after it is not, so 250 itself meets the pace. The record
    // that came too fast is still held.
    QTest::newRow("too fast, with its size")
        << Datagrams{{initprog, 0}, {sendRecord, 249}, {commit, 250}, {endprog, 120}} << "con errores" << 1 << 0
        << QStringList{"/send → demasiado rápido: 249,0 ms desde el mensaje anterior",
                       "/endprog → demasiado rápido: 120,0 ms desde el mensaje anterior"};
    QTest::newRow("send after receive")
        << Datagrams{{initprog, 0}, {receiveRecord, 250}, {sendRecord, 250}, {commit, 250}, {endprog, 250}}
        << "con errores" << 2 << 0 << QStringList{"/send → /send después de /receive"};
    QTest::newRow("a record after commit")
        << Datagrams{{initprog, 0}, {commit, 250}, {receiveRecord, 250}, {endprog, 250}} << "con errores" << 1 << 0
        << QStringList{"/receive → /receive después de /commit"};
    QTest::newRow("endprog without commit")
        << Datagrams{{initprog, 0}, {sendRecord, 250}, {endprog, 250}} << "con errores" << 1 << 0
        << QStringList{"/endprog → /endprog sin /commit antes"};
    QTest::newRow("commit twice")
        << Datagrams{{initprog, 0}, {commit, 250}, {commit, 250}, {endprog, 250}} << "con errores" << 0 << 0
        << QStringList{"/commit → /commit repetido"};
    // Without an open programming the state stays as it was: three messages set apart, no record
    // held, and the device still waiting.
    QTest::newRow("records before any initprog are kept apart")
        << Datagrams{{sendRecord, 0}, {commit, 250}, {endprog, 250}} << "esperando" << 0 << 3
        << QStringList{"/send → /send fuera de una programación (sin /initprog antes)",
                       "/commit → /commit fuera de una programación (sin /initprog antes)",
                       "/endprog → /endprog fuera de una programación (sin /initprog antes)"};
    QTest::newRow("a record after endprog is kept apart")
        << Datagrams{{initprog, 0}, {commit, 250}, {endprog, 250}, {receiveRecord, 250}} << "programado" << 0 << 1
        << QStringList{"/receive → /receive fuera de una programación (sin /initprog antes)"};
    // Messages set apart add to the problems but do not spoil the programming, which still ends as
    // programado.
    QTest::newRow("not OSC and unknown, within a programming, kept apart")
        << Datagrams{{initprog, 0}, {"junk", 250}, {osc("/ping", {}), 250}, {commit, 250}, {endprog, 250}}
        << "programado" << 0 << 2
        << QStringList{" → no es un mensaje OSC: no empieza por una dirección «/…»", "/ping → mensaje desconocido: /ping"};
    QTest::newRow("a second programming starts again")
        << Datagrams{{initprog, 0}, {sendRecord, 250}, {commit, 250}, {endprog, 250},
                     {initprog, 250}, {receiveRecord, 250}, {commit, 250}, {endprog, 250}}
        << "programado" << 1 << 0 << QStringList();
    // The problem belongs to the programming that was cut short, so the new one can still end
    // without errors and holds its own record alone.
    QTest::newRow("initprog in the middle leaves the first incomplete")
        << Datagrams{{initprog, 0}, {sendRecord, 250}, {initprog, 250}, {receiveRecord, 250}, {commit, 250},
                     {endprog, 250}}
        << "programado" << 1 << 0
        << QStringList{"/initprog → /initprog antes de /endprog: la programación anterior queda incompleta"};
    // Two integers do not make a record of eight, so none is held, yet the message belongs to the
    // programming and is not set apart either.
    QTest::newRow("a malformed record counts, is not held")
        << Datagrams{{initprog, 0}, {osc("/send", {0, 1}), 250}, {commit, 250}, {endprog, 250}} << "con errores"
        << 0 << 0 << QStringList{"/send → /send lleva 8 enteros, no 2"};
    QTest::newRow("a value out of range is held as it came")
        << Datagrams{{initprog, 0}, {osc("/receive", {0, 5, 99, 255, 255}), 250}, {commit, 250}, {endprog, 250}}
        << "con errores" << 1 << 0 << QStringList{"/receive → /receive: la acción es 99, fuera de 0-20"};
    // clang-format on
}

void TestDeviceChecks::programming()
{
    // The alias is needed here: QFETCH is a macro, and the comma inside QVector<QPair<QByteArray,
    // int>> would split its argument in two.
    QFETCH(Datagrams, datagrams);
    QFETCH(QString, state);
    QFETCH(int, records);
    QFETCH(int, apart);
    QFETCH(QStringList, problems);

    Fed fed;
    fed.feed(datagrams);
    QCOMPARE(fed.problems(), problems);
    QCOMPARE(fed.state.stateText(), state);
    QCOMPARE(fed.state.records(), records);
    QCOMPARE(fed.state.apartMessages(), apart);
    QCOMPARE(fed.state.messages(), datagrams.size());
    // The state keeps the bare texts, so the name and the first arrow are cut off before
    // comparing: "/commit → /commit repetido" becomes "/commit repetido".
    QCOMPARE(fed.state.problems(), [&] {
        QStringList bare;
        for (const QString &problem : problems)
            bare.append(problem.section(" → ", 1));
        return bare;
    }());
    // A message is set apart for unreadable bytes, for an unknown name, or for coming with no
    // programming open. The last is recognised by the words of its problem, so rewording that text
    // means changing this line.
    for (const ReceivedMessage &message : fed.messages)
        QCOMPARE(message.apart, message.kind == Kind::NotOsc || message.kind == Kind::Unknown
                                    || message.problems.join(' ').contains("fuera de una programación"));
}

void TestDeviceChecks::recordsHeldAreTheLatestProgramming()
{
    Fed fed;
    fed.state.setExpectedRecords(2);
    fed.feed({{initprog, 0}, {sendRecord, 250}, {receiveRecord, 250}, {commit, 250}, {endprog, 250}});
    QCOMPARE(fed.state.sendRecords().size(), size_t(1));
    QCOMPARE(fed.state.sendRecords().front().values(), (SendRecord::Values{0, 129, 7, 7, 9, 12, 0, 0}));
    QCOMPARE(fed.state.receiveRecords().front().values(), (ReceiveRecord::Values{0, 5, 5, 10, 100}));
    QVERIFY(fed.state.latestEnded());

    // The new /initprog drops the earlier records at once, before its own programming ends.
    fed.feed({{initprog, 250}, {osc("/receive", {1, 5, 5, 255, 255}), 250}});
    QCOMPARE(fed.state.stateText(), QString("programando 1/2"));
    QVERIFY(fed.state.sendRecords().empty());
    QCOMPARE(fed.state.receiveRecords().front().values(), (ReceiveRecord::Values{1, 5, 5, 255, 255}));
    // finished() holds although the second programming is still open, since the first one ended;
    // latestEnded() looks at the second.
    QVERIFY(fed.state.finished());
    QVERIFY(!fed.state.latestEnded());
    QCOMPARE(fed.state.programmings(), 2);
    QCOMPARE(fed.state.shortestGap(), 250 * ms);
    // Each message but the first says how long after the one before it came.
    QCOMPARE(fed.messages.first().gap, qint64(-1));
    QCOMPARE(fed.messages.at(1).text(), QString("7: /send 0 129 7 7 9 12 0 0 (+250,0 ms)"));
}

void TestDeviceChecks::stopLeavesAProgrammingIncomplete()
{
    Fed fed;
    fed.state.stop();
    QCOMPARE(fed.state.stateText(), QString("esperando"));
    fed.feed({{initprog, 0}, {sendRecord, 250}});
    // stop marks an open programming as incomplete and keeps its record; on the waiting device
    // above it changed nothing.
    fed.state.stop();
    QCOMPARE(fed.state.stateText(), QString("incompleto"));
    QCOMPARE(fed.state.records(), 1);
}

void TestDeviceChecks::bytesThatAreNoMessageTakeNoTimeOfThePace()
{
    Fed fed;
    // /commit comes 150 ms after the junk but 100 + 150 = 250 ms after /initprog. Its gap runs
    // from the last real message, so it keeps the pace, while the junk still gets a gap of its
    // own.
    fed.feed({{initprog, 0}, {"junk", 100}, {commit, 150}, {endprog, 250}});
    QCOMPARE(fed.state.stateText(), QString("programado"));
    QCOMPARE(fed.messages.at(1).gap, 100 * ms);
    QCOMPARE(fed.messages.at(2).gap, 250 * ms);
    QCOMPARE(fed.messages.at(1).text(), QString("7: 4 bytes que no son un mensaje (+100,0 ms)"));
    // Cut, not rounded: rounding would show 250,0 ms for a gap that falls short of the pace.
    QCOMPARE(ReceivedMessage::milliseconds(249999999), QString("249,9 ms"));
}

void TestDeviceChecks::damagedDatagramsAreOnlyReported()
{
    // Every message kind with bytes changed, cut or added at random (a fixed seed, so that a
    // failure comes again): whatever comes out, each datagram is read, said and taken in.
    QRandomGenerator random(26);
    const QVector<QByteArray> messages{initprog, sendRecord, receiveRecord, commit, endprog, mixed("/send", "ifs")};
    VirtualDeviceState state;
    for (int round = 0; round < 20000; ++round) {
        QByteArray datagram = messages.at(int(random.bounded(messages.size())));
        const int changes = int(random.bounded(1, 4));
        for (int change = 0; change < changes; ++change) {
            // The extra place past the end lets insert append, and keeps the bound above zero once
            // a truncation has emptied the datagram. Replacing a byte has to leave that place out.
            const int at = int(random.bounded(datagram.size() + 1));
            switch (random.bounded(3)) {
            case 0:
                if (at < datagram.size())
                    datagram[at] = char(random.bounded(256));
                break;
            case 1:
                datagram.truncate(at);
                break;
            default:
                datagram.insert(at, char(random.bounded(256)));
                break;
            }
        }
        ReceivedMessage message = DatagramDecoder::decode(datagram);
        message.time = qint64(round) * 250 * ms;
        state.take(message);
        QVERIFY(!message.text().isEmpty());
        if (message.kind == Kind::NotOsc || message.kind == Kind::Unknown)
            QVERIFY(message.apart && !message.problems.isEmpty());
        if (message.wellFormed && message.kind == Kind::Send)
            QCOMPARE(message.arguments.size(), 8);
        if (message.wellFormed && message.kind == Kind::Receive)
            QCOMPARE(message.arguments.size(), 5);
    }
    QCOMPARE(state.messages(), 20000);
    // The list of texts has an upper limit and the count goes on past it, so the count may be the
    // larger.
    QVERIFY(state.problems().size() <= VirtualDeviceState::keptProblems);
    QVERIFY(state.problemCount() >= state.problems().size());
}

// Supplies a main with a QCoreApplication, so the test needs no display. The .moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDeviceChecks)
#include "tst_devicechecks.moc"
