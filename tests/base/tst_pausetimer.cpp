// SPDX-License-Identifier: GPL-3.0-or-later
// A pause on an injected clock: it ends after its interval, not before, and starts over when
// started again.
#include "base/pausetimer.h"
#include "manualtime.h"

#include <QSignalSpy>
#include <QtTest>

// Drives PauseTimer mostly on a ManualTime, whose advance() moves the clock by hand, so the exact
// millisecond of each timeout can be checked without waiting. A QSignalSpy or a connected lambda
// records the timeouts. The last test runs on the steady time source instead and needs a real
// event loop.
class TestPauseTimer : public QObject
{
    Q_OBJECT

private slots:
    void endsAfterItsInterval();
    void startingAgainStartsOver();
    void stopped();
    void pausesAreApart();
    void steadyTimeEnds();
};

void TestPauseTimer::endsAfterItsInterval()
{
    ManualTime time;
    PauseTimer pause(time);
    QSignalSpy ended(&pause, &PauseTimer::timeout);
    pause.start(300);
    QVERIFY(pause.isActive());
    time.advance(299);
    QCOMPARE(ended.count(), 0);
    time.advance(1);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!pause.isActive());
    // A pause ends once per start: however far time goes on, the count stays at 1.
    time.advance(1000);
    QCOMPARE(ended.count(), 1);
}

void TestPauseTimer::startingAgainStartsOver()
{
    ManualTime time;
    PauseTimer pause(time);
    pause.setInterval(300);
    QSignalSpy ended(&pause, &PauseTimer::timeout);
    pause.start();
    time.advance(200);
    pause.start(); // a key in the pause
    // Now 400 ms after the first start but only 200 after the second, so nothing may have ended;
    // the 100 ms below complete the 300.
    time.advance(200);
    QCOMPARE(ended.count(), 0);
    time.advance(100);
    QCOMPARE(ended.count(), 1);
}

void TestPauseTimer::stopped()
{
    ManualTime time;
    PauseTimer pause(time);
    QSignalSpy ended(&pause, &PauseTimer::timeout);
    pause.start(10);
    pause.stop();
    // Stopping must also leave nothing waiting in the time source, not just keep the signal quiet.
    QVERIFY(!time.pending());
    time.advance(100);
    QCOMPARE(ended.count(), 0);
}

void TestPauseTimer::pausesAreApart()
{
    ManualTime time;
    PauseTimer shorter(time);
    PauseTimer longer(time);
    QStringList order;
    connect(&shorter, &PauseTimer::timeout, this, [&] {
        order << QStringLiteral("300");
        QCOMPARE(time.now() % ManualTime::millisecond, 0);
    });
    connect(&longer, &PauseTimer::timeout, this, [&] { order << QStringLiteral("800"); });
    // The longer pause starts first, so the expected order can come only from the end times, not
    // from the order of starting.
    longer.start(800);
    shorter.start(300);
    time.advance(1000);
    QCOMPARE(order, QStringList({QStringLiteral("300"), QStringLiteral("800")}));
}

void TestPauseTimer::steadyTimeEnds()
{
    PauseTimer pause(TimeSource::steady());
    QSignalSpy ended(&pause, &PauseTimer::timeout);
    // Even an interval of 0 has to end from the event loop: wait() counts only a signal that
    // arrives while it is waiting, for at most 5 seconds.
    pause.start(0);
    QVERIFY(ended.wait(5000));
}

QTEST_GUILESS_MAIN(TestPauseTimer)
#include "tst_pausetimer.moc"
