// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping an upload now from the window: "Detener ya" after Cancelar, on a hand-moved clock
// with a logging sender.
#include "testwindow.h"

#include "app/editor/ruleeditor.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleHints>
#include <QTemporaryDir>

namespace {

const qint64 pause = UploadSequence::pauseNanoseconds;
const QString summary = QString::fromUtf8("\nDispositivos sin programar:\n");

// n send records of device `sender` to device 7: 3 + n messages, a quarter of a second each.
QString longDevice(int sender, int records)
{
    return QStringLiteral("%1->t1:7\n").arg(sender).repeated(records);
}

// The first `count` datagrams such a device receives.
QStringList firstDatagrams(const QString &address, int count)
{
    QStringList lines = {address + QStringLiteral(" /initprog 0")};
    while (lines.size() < count)
        lines << address + QStringLiteral(" /send 0 1 7 7 0 0 0 0");
    return lines;
}

QStringList datagramsTo(const SenderLog &log, const QString &address)
{
    QStringList lines;
    for (const QString &line : log.datagrams()) {
        if (line.startsWith(address + QLatin1Char(' ')))
            lines << line;
    }
    return lines;
}

QPushButton *cancelButton(QMainWindow &window)
{
    return window.statusBar()->findChild<QPushButton *>(QStringLiteral("cancelarSubida"));
}

void runUntilDatagrams(TestWindow &window, int count)
{
    while (window.senders.datagrams().size() < count && window.clock->advanceToWake()) {
    }
    QCOMPARE(window.senders.datagrams().size(), count);
}

int doubleClickSpan()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

} // namespace

class TestWindowStopNow : public QObject
{
    Q_OBJECT
private slots:
    void stopNowAfterCancel_data();
    void stopNowAfterCancel();
    void doubleClickOnCancelarOnlyCancels();

private:
    QTemporaryDir m_dir;
};

void TestWindowStopNow::stopNowAfterCancel_data()
{
    // clang-format off
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("sentBefore"); // datagrams out when Detener ya answers
    QTest::addColumn<QStringList>("halfway");
    QTest::addColumn<QString>("unprogrammed"); // the summary's lines
    QTest::newRow("one after another") << false << longDevice(5, 2000) + "7<-t1:5@Vol\n" << 101
        << QStringList{"127.0.0.5"}
        << QString::fromUtf8("  5 (127.0.0.5): falló: subida interrumpida; quedó a medio programar\n"
                             "  7 (127.0.0.7): no alcanzado: subida cancelada\n");
    QTest::newRow("side by side") << true << longDevice(5, 2000) + longDevice(6, 2000) + "7<-t1:5@Vol\n" << 201
        << QStringList{"127.0.0.5", "127.0.0.6"}
        << QString::fromUtf8("  5 (127.0.0.5): falló: subida interrumpida; quedó a medio programar\n"
                             "  6 (127.0.0.6): falló: subida interrumpida; quedó a medio programar\n");
    // clang-format on
}

// Cancelar lets a 500-second device go on; "Detener ya", the same button once a double
// click's span has passed, stops after the message already sent and names every device
// left half-programmed, and nothing more is ever sent.
void TestWindowStopNow::stopNowAfterCancel()
{
    QFETCH(bool, sideBySide);
    QFETCH(QString, rules);
    QFETCH(int, sentBefore);
    QFETCH(QStringList, halfway);
    QFETCH(QString, unprogrammed);
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText(rules);
    window.savePaths << m_dir.filePath(QStringLiteral("largo%1").arg(sideBySide));
    if (sideBySide)
        entry(window, "&Configurar", "Programar en paralelo")->trigger();
    window.upload();
    runUntilDatagrams(window, sentBefore - 10);
    QPushButton *button = cancelButton(window);
    QCOMPARE(button->text(), QStringLiteral("Cancelar"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Detener ya"));
    QVERIFY(button->isVisible() && !button->isEnabled());
    QCOMPARE(window.findChild<QProgressBar *>()->format(), QStringLiteral("Cancelando..."));
    // The devices in progress go on meanwhile.
    runUntilDatagrams(window, sentBefore);
    window.time().advance(doubleClickSpan() - 1);
    QVERIFY(!button->isEnabled());
    window.time().advance(1);
    QVERIFY(button->isEnabled());
    window.clock->advance(pause / 2);
    const QStringList sentAtTheClick = window.senders.datagrams();
    button->click();

    QVERIFY(!window.busy());
    QVERIFY(!button->isVisible());
    QVERIFY(!window.clock->pending());
    window.clock->advance(600 * 1000 * ManualClock::millisecond);
    QCOMPARE(window.senders.datagrams(), sentAtTheClick);
    // Side by side, device 7 had its four messages long before; one after another, none.
    int sent = datagramsTo(window.senders, "127.0.0.7").size();
    QCOMPARE(sent, sideBySide ? 4 : 0);
    for (const QString &address : halfway) {
        const QStringList to = datagramsTo(window.senders, address);
        QVERIFY(to.size() > 1 && to.size() < 2003);
        QCOMPARE(to, firstDatagrams(address, to.size()));
        sent += to.size();
    }
    QCOMPARE(sent, sentAtTheClick.size());
    const QString console = window.console()->toPlainText();
    for (const QString &address : halfway) {
        const QString id = address.section(QLatin1Char('.'), 3);
        QVERIFY2(console.contains(QString::fromUtf8("Aviso: el dispositivo %1 quedó a medio programar: "
                                                    "no recibió /commit ni /endprog.\n")
                                      .arg(id)),
                 qPrintable(console.right(600)));
    }
    QVERIFY2(console.endsWith(summary + unprogrammed + QStringLiteral("\nSubida cancelada.\n")),
             qPrintable(console.right(600)));
}

// The second click of a double click on Cancelar is not a "Detener ya": the device in
// progress is still programmed to its end.
void TestWindowStopNow::doubleClickOnCancelarOnlyCancels()
{
    TestWindow window({{"127.0.0.2"}});
    window.editor()->setPlainText(longDevice(5, 20) + "7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("doble");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.upload();
    runUntilDatagrams(window, 5);
    // As the window system delivers a double click: press, release, double click, release.
    QPushButton *button = cancelButton(window);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Detener ya"));
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 23);
    QCOMPARE(window.senders.datagrams().last(), QStringLiteral("127.0.0.5 /endprog 0"));
    QVERIFY(window.console()->toPlainText().endsWith(
        summary + QStringLiteral("  7 (127.0.0.7): no alcanzado: subida cancelada\n\nSubida cancelada.\n")));
}

QTEST_MAIN(TestWindowStopNow)
#include "tst_windowstopnow.moc"
