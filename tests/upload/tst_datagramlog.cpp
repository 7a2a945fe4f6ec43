// SPDX-License-Identifier: GPL-3.0-or-later
// The dry run's log of datagrams: every line as sent, in order, whatever the addresses and
// however many blocks the lines fill.
#include "upload/datagramlog.h"

#include <QtTest>

class TestDatagramLog : public QObject
{
    Q_OBJECT
private slots:
    void linesAsSent();
};

// Twelve devices side by side (numbers of two digits in the blocks), enough datagrams for
// several blocks, and the integers an OSC message may carry, negative ones included.
void TestDatagramLog::linesAsSent()
{
    DatagramLog log;
    QStringList expected;
    std::vector<int> numbers;
    for (int id = 2; id < 14; ++id)
        numbers.push_back(log.addressNumber(QStringLiteral("10.0.0.%1").arg(id)));
    QCOMPARE(log.addressNumber(QStringLiteral("10.0.0.2")), numbers.front());
    for (int i = 0; i < 120000; ++i) {
        const int device = i % 12;
        const QVector<int> arguments = {i, -i, std::numeric_limits<int>::min(), device};
        log.append(numbers[size_t(device)], OscMessage(i % 2 ? "/send" : "/receive", arguments));
        expected.append(QStringLiteral("10.0.0.%1 %2 %3 %4 -2147483648 %5")
                            .arg(device + 2)
                            .arg(QLatin1String(i % 2 ? "/send" : "/receive"))
                            .arg(i)
                            .arg(-i)
                            .arg(device));
    }
    log.append(log.addressNumber(QStringLiteral("127.0.0.5")), OscMessage::commit());
    expected.append(QStringLiteral("127.0.0.5 /commit 0"));
    QCOMPARE(log.size(), qint64(expected.size()));
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines, expected);
}

QTEST_APPLESS_MAIN(TestDatagramLog)
#include "tst_datagramlog.moc"
