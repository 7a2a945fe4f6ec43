// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual devices on real loopback sockets, their time moved by hand: what they bind and
// refuse, an upload taken whole (one after another and side by side), stopping them.
//
// Ports: each test function listens on a network 127.77.N. of its own (N below), trying the
// next few when a run of another build holds it; other tests bind 127.0.0.x and random
// 127.x.y. networks.
#include "manualclock.h"
#include "manualtime.h"
#include "rehearsal/programcomparison.h"
#include "rehearsal/virtualdevices.h"
#include "language/verifier.h"
#include "upload/udpdatagramsender.h"
#include "upload/uploadsequence.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binds a plain socket as a device would be bound; -1 when the address is taken.
int bindAddress(const QString &address)
{
    // The descriptor is returned to the caller, who must close it. No address reuse option is set,
    // so an address held by another socket makes bind() fail, and that is how the tests tell a
    // free port from a held one.
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(VirtualDevices::port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &local.sin_addr);
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// The datagram goes out from a fresh unbound socket, so bytes of any shape can be sent without
// passing through the upload's own sender. QCOMPARE returns from this helper alone: after a failed
// send the test is marked failed, but the calling function runs on.
void sendRaw(const QString &address, const QByteArray &bytes)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(VirtualDevices::port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr);
    // sendto() gives the number of bytes taken, so an empty datagram must give 0 and a long one
    // its full size.
    QCOMPARE(::sendto(socket, bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                      sizeof to),
             ssize_t(bytes.size()));
    ::close(socket);
}

// Starts on 127.77.N. or one of the next networks free; empty prefix when none was.
QString startOnFreeNetwork(VirtualDevices &devices, const std::vector<int> &ids, int network)
{
    // Eight tries stay below the next test's number: from 30 the last one is 127.77.37., and the
    // next row begins at 40.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString prefix = QStringLiteral("127.77.%1.").arg(network + attempt);
        QString error;
        // The reason for a failure is dropped and the next network tried. Callers must use the
        // prefix returned here, not the one they asked for, to reach the devices.
        if (devices.start(ids, prefix, &error))
            return prefix;
    }
    return QString();
}

} // namespace

// QtTest keeps table values as QVariant, so the enum must be a known metatype before addColumn and
// QFETCH can use it.
Q_DECLARE_METATYPE(UploadSequence::Mode)

class TestVirtualDevices : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared; one ending in _data fills the table for the
    // slot of the same name and is not a test itself.
    void refusesNetworksOutsideLoopback_data();
    void refusesNetworksOutsideLoopback();
    void aTakenPortFailsWithTheSystemsReasonAndLeavesNothingBound();
    void idsThatNameNoHostAreLeftOut();
    void takesAnUploadWhole_data();
    void takesAnUploadWhole();
    void keepsAnythingThatIsNoMessageApart();
    void pacesByItsClock();
    void stopClosesEverySocket();
    void stopFromItsOwnSignal();
    void addedDevicesLeaveTheOthersAlone();
};

void TestVirtualDevices::refusesNetworksOutsideLoopback_data()
{
    // clang-format off
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a home network") << "192.168.1." << "los dispositivos virtuales solo escuchan en este equipo";
    QTest::newRow("10/8") << "10.0.0." << "los dispositivos virtuales solo escuchan en este equipo";
    QTest::newRow("128.0.0.") << "128.0.0." << "los dispositivos virtuales solo escuchan en este equipo";
    // From here on the prefixes begin with 127 but are malformed, so the reason expected is the
    // other one: three octets from 0 to 255, each followed by a dot.
    QTest::newRow("no final dot") << "127.0.0" << "prefijo de red no válido";
    QTest::newRow("four octets") << "127.0.0.1." << "prefijo de red no válido";
    QTest::newRow("256") << "127.256.0." << "prefijo de red no válido";
    // clang-format on
}

void TestVirtualDevices::refusesNetworksOutsideLoopback()
{
    QFETCH(QString, prefix);
    QFETCH(QString, problem);
    ManualTime time;
    VirtualDevices devices(time);
    QString error;
    // Id 5 is one that other tests start without trouble, so the refusal can come from the prefix
    // alone.
    QVERIFY(!devices.start({5}, prefix, &error));
    QVERIFY2(error.startsWith(problem), qPrintable(error));
    QVERIFY(!devices.isRunning());
    QVERIFY(devices.states().empty());
    // The counterpart: a well-formed loopback prefix has no problem, which an empty string tells.
    QVERIFY(VirtualDevices::prefixProblem(QStringLiteral("127.0.0.")).isEmpty());
}

void TestVirtualDevices::aTakenPortFailsWithTheSystemsReasonAndLeavesNothingBound()
{
    // 127.77.10. and on.
    for (int network = 10; network < 18; ++network) {
        const QString prefix = QStringLiteral("127.77.%1.").arg(network);
        // Address 7 stays bound during the whole check, while 5 and 9 are bound just to learn that
        // they are free. If one of the three is held by someone else, the failure could not be
        // pinned on 7, so the next network is tried.
        const int taken = bindAddress(prefix + "7");
        const int free5 = bindAddress(prefix + "5");
        const int free9 = bindAddress(prefix + "9");
        if (taken < 0 || free5 < 0 || free9 < 0) {
            // The list may hold -1 for an address that was taken; close() then just fails with
            // EBADF.
            for (int socket : {taken, free5, free9})
                ::close(socket);
            continue;
        }
        ::close(free5);
        ::close(free9);
        ManualTime time;
        VirtualDevices devices(time);
        QString error;
        // The ids are bound in the order 5, 7, 9, so the failure comes with one socket already
        // open and one not yet tried.
        QVERIFY(!devices.start({5, 7, 9}, prefix, &error));
        QCOMPARE(error, QString("no se puede escuchar en %1:12000: la dirección ya está en uso").arg(prefix + "7"));
        QVERIFY(!devices.isRunning());
        // 5, bound before 7 failed, is free again; so is 9, never bound.
        for (const char *id : {"5", "9"}) {
            // Binding from outside is the proof that start() gave the port back: a socket left
            // open in devices would make this -1.
            const int again = bindAddress(prefix + id);
            QVERIFY(again >= 0);
            ::close(again);
        }
        ::close(taken);
        return;
    }
    // Reached when none of the eight networks had all three addresses free, which says nothing
    // about the devices; hence a skip and not a failure.
    QSKIP("no free network of 127.77.10.-17.");
}

void TestVirtualDevices::idsThatNameNoHostAreLeftOut()
{
    ManualTime time;
    VirtualDevices devices(time);
    // Six ids go in and two devices come out: 0 and 255 name no host, 300 does not fit an octet,
    // and the second 5 adds nothing to the first.
    QVERIFY(!startOnFreeNetwork(devices, {0, 1, 5, 255, 300, 5}, 20).isEmpty());
    QCOMPARE(devices.states().size(), size_t(2));
    QVERIFY(devices.state(1));
    QVERIFY(devices.state(5));
    QCOMPARE(devices.state(5)->stateText(), QString("esperando"));
    // An id that was left out has no state at all: state() gives null for it.
    QVERIFY(!devices.state(300));
}

void TestVirtualDevices::takesAnUploadWhole_data()
{
    // clang-format off
    QTest::addColumn<UploadSequence::Mode>("mode");
    // Each row has its own network, ten apart, so the eight tries of one never meet those of the
    // other.
    QTest::addColumn<int>("network");
    QTest::newRow("one after another") << UploadSequence::Mode::OneAfterAnother << 30;
    QTest::newRow("side by side") << UploadSequence::Mode::SideBySide << 40;
    // clang-format on
}

void TestVirtualDevices::takesAnUploadWhole()
{
    QFETCH(UploadSequence::Mode, mode);
    QFETCH(int, network);
    const VerificationResult verified = Verifier::verify(
        QStringLiteral("5->t1,ax:7,9-12\n5->rz:9\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda2\n9<-rz:5@Delay1[3]\n"));
    ManualTime time;
    VirtualDevices devices(time);
    const QString prefix = startOnFreeNetwork(devices, verified.keylist, network);
    QVERIFY(!prefix.isEmpty());
    // Known before the upload starts, the expected program lets a state tell its total:
    // "programando 1/2" below, where tests that skip this call see "programando 0".
    devices.setExpected(verified);
    int received = 0;
    int finishedSaid = 0;
    QStringList lines;
    connect(&devices, &VirtualDevices::messageReceived, this, [&](const ReceivedMessage &message) {
        ++received;
        lines.append(message.text());
        // This message's line is already in the list, so a size of 1 means the first /send to
        // device 5, when one of its two has arrived.
        if (message.kind == ReceivedMessage::Kind::Send && message.device == 5 && lines.filter("5: /send").size() == 1)
            QCOMPARE(devices.state(5)->stateText(), QString("programando 1/2"));
        QVERIFY2(message.problems.isEmpty(), qPrintable(message.problems.join('|')));
    });
    // Counted rather than flagged, so that a signal given twice shows as 2.
    connect(&devices, &VirtualDevices::allFinished, this, [&] { ++finishedSaid; });

    ManualClock clock;
    UploadSequence sequence([] { return std::make_unique<UdpDatagramSender>(); }, clock);
    int sent = 0;
    // The loop below compares this count with the messages received, to know when nothing is still
    // on its way.
    connect(&sequence, &UploadSequence::progress, this, [&sent](int done, int) { sent = done; });
    UploadSequence::Options options;
    options.mode = mode;
    sequence.start(verified, prefix, options);
    // The devices' time goes with the upload's, in whole milliseconds from its start (side by
    // side, devices start a fraction of a pause apart), so they see the pace it keeps.
    const qint64 start = clock.now();
    qint64 moved = 0;
    do {
        // The devices must read what was sent before their time moves, or a message would be
        // stamped with a later moment. QTRY_COMPARE runs the event loop meanwhile; the first pass
        // covers what start() itself sent.
        QTRY_COMPARE(received, sent);
        // Truncating whole times since the start, not each step, keeps errors from adding up.
        // Wakes at 10.4 and 260.4 ms become 10 and 260, still 250 apart, so no device sees a pause
        // shortened.
        const qint64 wake = (clock.wakeTime() - start) / ManualClock::millisecond;
        // Device time moves ahead of the upload's clock, so that what advanceToWake() sends next
        // arrives at a device already at that moment.
        time.advance(int(wake - moved));
        moved = wake;
    } while (clock.advanceToWake());
    QCOMPARE(sequence.outcome(), UploadSequence::Outcome::Uploaded);

    QCOMPARE(finishedSaid, 1);
    QVERIFY(devices.everyDeviceFinished());
    QCOMPARE(int(received), UploadSequence::messageCount(verified, std::nullopt));
    for (const auto &[id, state] : devices.states()) {
        QCOMPARE(state.stateText(), QString("programado"));
        QCOMPARE(state.shortestGap() >= VirtualDeviceState::pauseNanoseconds, true);
    }
    // Comparing what the devices hold with the verified program gives a list of differences, so
    // empty means the two agree.
    QVERIFY(ProgramComparison::compare(verified, verified.keylist, devices.states()).empty());
    // One line is checked to the letter, with the gap since the device's previous message; a
    // failure prints all the lines received.
    QVERIFY2(lines.contains("9: /receive 15 5 13 255 3 (+250,0 ms)"), qPrintable(lines.join('\n')));
}

void TestVirtualDevices::keepsAnythingThatIsNoMessageApart()
{
    ManualTime time;
    VirtualDevices devices(time);
    const QString prefix = startOnFreeNetwork(devices, {7}, 50);
    QVERIFY(!prefix.isEmpty());
    QVector<ReceivedMessage> messages;
    connect(&devices, &VirtualDevices::messageReceived, this,
            [&](const ReceivedMessage &message) { messages.append(message); });
    sendRaw(prefix + "7", "hello world!");
    // 65000 bytes still fit in a UDP datagram over IPv4 (65507 at most), so the system delivers it
    // and the refusal has to come from the device.
    sendRaw(prefix + "7", QByteArray(65000, 'x'));
    // UDP delivers an empty datagram too: reading zero bytes must count as a message here, not as
    // nothing waiting.
    sendRaw(prefix + "7", QByteArray());
    // Well formed, but no initprog came before it, so it belongs to no programming.
    sendRaw(prefix + "7", OscMessage("/send", {0, 1, 9, 9, 0, 0, 0, 0}).toDatagram());
    QTRY_COMPARE(messages.size(), 4);
    QCOMPARE(messages.at(0).text(), QString("7: 12 bytes que no son un mensaje"));
    QCOMPARE(messages.at(1).problems, QStringList("datagrama demasiado largo: 65000 bytes"));
    QCOMPARE(messages.at(2).size, 0);
    QVERIFY(messages.at(3).problems.first().contains("fuera de una programación"));
    for (const ReceivedMessage &message : messages) {
        QVERIFY(message.apart);
        QCOMPARE(message.device, 7);
    }
    // All four are counted, yet none moves the state on from waiting.
    QCOMPARE(devices.state(7)->apartMessages(), 4);
    QCOMPARE(devices.state(7)->stateText(), QString("esperando"));
    QVERIFY(devices.isRunning());
}

void TestVirtualDevices::pacesByItsClock()
{
    ManualTime time;
    VirtualDevices devices(time);
    const QString prefix = startOnFreeNetwork(devices, {8}, 60);
    QVERIFY(!prefix.isEmpty());
    QVector<ReceivedMessage> messages;
    connect(&devices, &VirtualDevices::messageReceived, this,
            [&](const ReceivedMessage &message) { messages.append(message); });
    UdpDatagramSender sender;
    QString error;
    QVERIFY(sender.open(prefix + "8", VirtualDevices::port, &error));
    // Time moves before the send, so the number given is the gap the device measures. Wait for
    // each message to arrive before the next call, or it would be read at the later time.
    const auto sendAfter = [&](int milliseconds, const OscMessage &message) {
        time.advance(milliseconds);
        QVERIFY(sender.send(message, &error));
    };
    sendAfter(0, OscMessage::initprog());
    QTRY_COMPARE(messages.size(), 1);
    sendAfter(250, OscMessage("/receive", {0, 5, 5, 255, 255}));
    QTRY_COMPARE(messages.size(), 2);
    // One millisecond short of the pause, where the message before came at exactly 250 and is
    // accepted: the limit itself is allowed.
    sendAfter(249, OscMessage::commit());
    QTRY_COMPARE(messages.size(), 3);
    sendAfter(250, OscMessage::endprog());
    QTRY_COMPARE(messages.size(), 4);
    QVERIFY(messages.at(1).problems.isEmpty());
    QCOMPARE(messages.at(2).problems, QStringList("demasiado rápido: 249,0 ms desde el mensaje anterior"));
    // A clean endprog does not clear the earlier problem.
    QCOMPARE(devices.state(8)->stateText(), QString("con errores"));
    QCOMPARE(devices.state(8)->fastestGap(), 249 * ManualTime::millisecond);
}

void TestVirtualDevices::stopClosesEverySocket()
{
    ManualTime time;
    VirtualDevices devices(time);
    const QString prefix = startOnFreeNetwork(devices, {5, 7}, 70);
    QVERIFY(!prefix.isEmpty());
    QSignalSpy changed(&devices, &VirtualDevices::deviceChanged);
    sendRaw(prefix + "5", OscMessage::initprog().toDatagram());
    QTRY_COMPARE(devices.state(5)->stateText(), QString("programando 0"));
    // Forgets the changes brought by initprog, so the count below is of those made by stop()
    // alone.
    changed.clear();
    devices.stop();
    QVERIFY(!devices.isRunning());
    QCOMPARE(devices.state(5)->stateText(), QString("incompleto"));
    QCOMPARE(devices.state(7)->stateText(), QString("esperando"));
    // Device 5 was halfway and becomes incomplete; 7 had received nothing and stays as it was, so
    // it announces no change.
    QCOMPARE(changed.count(), 1);
    for (const char *id : {"5", "7"}) {
        const int again = bindAddress(prefix + id);
        QVERIFY2(again >= 0, id);
        ::close(again);
    }
    // And they can start again on the same ports.
    QString error;
    QVERIFY2(devices.start({5, 7}, prefix, &error), qPrintable(error));
    // Starting again gives fresh states: the "incompleto" left by stop() is gone.
    QCOMPARE(devices.state(5)->stateText(), QString("esperando"));
}

void TestVirtualDevices::stopFromItsOwnSignal()
{
    ManualTime time;
    VirtualDevices devices(time);
    const QString prefix = startOnFreeNetwork(devices, {5}, 80);
    QVERIFY(!prefix.isEmpty());
    int received = 0;
    connect(&devices, &VirtualDevices::messageReceived, this, [&] {
        ++received;
        // Stops the devices from inside their own signal, while the code that read the datagram is
        // still on the stack.
        devices.stop();
    });
    // Two datagrams waiting at once: the second is never read, the socket being closed.
    sendRaw(prefix + "5", OscMessage::initprog().toDatagram());
    // Nothing runs the event loop between the two sends, so both are queued in the socket before
    // the first is read.
    sendRaw(prefix + "5", OscMessage::commit().toDatagram());
    QTRY_VERIFY(!devices.isRunning());
    // Gives a second message the time to show up, since the devices count as stopped as soon as
    // the first is handled.
    QTest::qWait(20);
    QCOMPARE(received, 1);
    const int again = bindAddress(prefix + "5");
    QVERIFY(again >= 0);
    ::close(again);
}

// Devices added while they run: the others keep what they received; a taken port adds none.
void TestVirtualDevices::addedDevicesLeaveTheOthersAlone()
{
    ManualTime time;
    VirtualDevices devices(time);
    // The same network as the test before, whose devices are gone by now; QtTest runs one function
    // at a time.
    const QString prefix = startOnFreeNetwork(devices, {5}, 80);
    QVERIFY(!prefix.isEmpty());
    sendRaw(prefix + "5", OscMessage::initprog().toDatagram());
    QTRY_COMPARE(devices.state(5)->stateText(), QString("programando 0"));

    const int taken = bindAddress(prefix + "9");
    QVERIFY(taken >= 0);
    QString error;
    // 7 can be bound and 9 cannot, so the whole call must be undone and not just the part that
    // failed.
    QVERIFY(!devices.add({7, 9}, &error));
    QCOMPARE(error, QString("no se puede escuchar en %1:12000: la dirección ya está en uso").arg(prefix + "9"));
    QVERIFY(!devices.state(7));
    const int seven = bindAddress(prefix + "7");
    QVERIFY2(seven >= 0, "7, bound before 9 failed, is free again");
    ::close(seven);
    ::close(taken);

    // 5 is already running and is named again on purpose: it must be kept as it is, not restarted,
    // while 7 and 9 are added.
    QVERIFY2(devices.add({5, 7, 9}, &error), qPrintable(error));
    QCOMPARE(devices.state(5)->stateText(), QString("programando 0"));
    QCOMPARE(devices.state(7)->stateText(), QString("esperando"));
    sendRaw(prefix + "9", OscMessage::initprog().toDatagram());
    QTRY_COMPARE(devices.state(9)->stateText(), QString("programando 0"));
    // The one initprog from before both calls to add() is still counted.
    QCOMPARE(devices.state(5)->messages(), 1);
}

// No display is needed, but the sockets and QTRY waits need the event loop of the QCoreApplication
// made here.
QTEST_GUILESS_MAIN(TestVirtualDevices)
#include "tst_virtualdevices.moc"
