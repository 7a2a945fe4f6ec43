// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping an upload now from the window: "Detener ya" after Cancelar, and a close during an
// upload, on a hand-moved clock with a logging sender.
#include "testwindow.h"

#include "app/editor/ruleeditor.h"
#include "app/window/stopuploadquestion.h"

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

StopUploadQuestion *shownQuestion(QWidget &window)
{
    for (StopUploadQuestion *question : window.findChildren<StopUploadQuestion *>()) {
        if (question->isVisible())
            return question;
    }
    return nullptr;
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
    void closeAsksWhetherToStopNow();
    void keepUploadingWithdrawsTheClose_data();
    void keepUploadingWithdrawsTheClose();
    void uploadEndingWhileAskedCloses();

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect place = button->geometry();
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Detener ya"));
    QVERIFY(button->isVisible() && !button->isEnabled());
    // Where the first press was, the second one finds it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(button->geometry(), place);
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

// The unsaved changes are asked about first; then a question opened beside the window,
// while the upload goes on under it, and its "Detener y cerrar" closes the window at once,
// leaving the device's remaining 1,950 messages unsent.
void TestWindowStopNow::closeAsksWhetherToStopNow()
{
    auto *window = new TestWindow({{"10.0.0.5"}});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TestWindow> alive(window);
    window->editor()->setPlainText(longDevice(5, 2000) + "7<-t1:5@Vol\n");
    window->savePaths << m_dir.filePath("cerrar");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->upload();
    SenderLog &senders = window->senders;
    ManualClock *clock = window->clock;
    runUntilDatagrams(*window, 50);
    window->editor()->insertPlainText("# nota\n");
    window->answers << TestWindow::UnsavedAnswer::Cancel << TestWindow::UnsavedAnswer::Discard;
    window->close();
    QCOMPARE(window->questions, 1);
    QVERIFY(!shownQuestion(*window));

    window->close();
    QCOMPARE(window->questions, 2);
    StopUploadQuestion *question = shownQuestion(*window);
    QVERIFY(question);
    QCOMPARE(question->windowModality(), Qt::WindowModal);
    QCOMPARE(question->text(), QString::fromUtf8("La subida sigue en curso. ¿Detenerla ya y cerrar la ventana?"));
    QCOMPARE(question->informativeText(), QString::fromUtf8("El dispositivo 5 quedará a medio programar."));
    QCOMPARE(question->stopButton()->text(), QStringLiteral("Detener y cerrar"));
    QCOMPARE(question->keepButton()->text(), QStringLiteral("Seguir subiendo"));
    QVERIFY(window->isVisible());
    // The upload goes on while the question waits, and a further close asks nothing more.
    QVERIFY(clock->advanceToWake());
    QCOMPARE(senders.datagrams().size(), 51);
    window->close();
    QCOMPARE(window->questions, 2);
    QCOMPARE(window->findChildren<StopUploadQuestion *>().size(), 1);

    question->stopButton()->click();
    QVERIFY(!window->isVisible());
    QVERIFY(!clock->pending());
    QCOMPARE(senders.datagrams(), firstDatagrams("10.0.0.5", 51));
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 1000);
}

void TestWindowStopNow::keepUploadingWithdrawsTheClose_data()
{
    QTest::addColumn<int>("key"); // the key that answers, 0 for a click on "Seguir subiendo"
    QTest::newRow("Seguir subiendo") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// "Seguir subiendo", the default and escape answer, leaves the window open and the upload
// going to its end; a later close asks again from the start.
void TestWindowStopNow::keepUploadingWithdrawsTheClose()
{
    QFETCH(int, key);
    TestWindow window({{"10.0.0.5"}});
    window.editor()->setPlainText(longDevice(5, 3) + "7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("seguir");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.upload();
    window.editor()->insertPlainText("# nota\n");
    window.answers << TestWindow::UnsavedAnswer::Discard << TestWindow::UnsavedAnswer::Cancel;
    window.close();
    StopUploadQuestion *question = shownQuestion(window);
    QVERIFY(question);
    // The question follows the upload: device 5 has had its /endprog, then 7 its /initprog.
    QCOMPARE(question->informativeText(), QString::fromUtf8("El dispositivo 5 quedará a medio programar."));
    runUntilDatagrams(window, 6);
    QCOMPARE(question->informativeText(), QString::fromUtf8("Ningún dispositivo quedará a medio programar."));
    QVERIFY(window.clock->advanceToWake());
    QCOMPARE(question->informativeText(), QString::fromUtf8("El dispositivo 7 quedará a medio programar."));
    if (key)
        QTest::keyClick(question, Qt::Key(key));
    else
        question->keepButton()->click();
    QTRY_VERIFY(!shownQuestion(window));
    QVERIFY(window.isVisible());
    window.clock->runToEnd();
    QCOMPARE(window.senders.datagrams().size(), 10);
    QVERIFY(window.console()->toPlainText().endsWith(QStringLiteral("\nSubido... OK.\n")));
    window.close();
    QCOMPARE(window.questions, 2);
    QVERIFY(window.isVisible());
}

// Nothing is left to stop: the question goes and the window closes, as was asked.
void TestWindowStopNow::uploadEndingWhileAskedCloses()
{
    auto *window = new TestWindow({{"10.0.0.5"}});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TestWindow> alive(window);
    window->editor()->setPlainText("5->t1:7\n");
    window->savePaths << m_dir.filePath("terminar");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->upload();
    window->close();
    QVERIFY(shownQuestion(*window));
    SenderLog &senders = window->senders;
    window->clock->runToEnd();
    QCOMPARE(senders.datagrams().size(), 4);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(alive.isNull());
}

QTEST_MAIN(TestWindowStopNow)
#include "tst_windowstopnow.moc"
