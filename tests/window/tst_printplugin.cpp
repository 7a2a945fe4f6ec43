// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as the window loads it, from its plugin in the build folder, the first time the
// user prints, and not before. This test links no printing library.
#include "app/window/mainwindow.h"
#include "manualtime.h"
#include "mappedfiles.h"
#include "testwindow.h"

#include <QDialog>
#include <QtTest>

namespace {

QDialog *shownPrintDialog(QWidget &window)
{
    for (QDialog *dialog : window.findChildren<QDialog *>()) {
        if (dialog->isVisible() && QByteArray(dialog->metaObject()->className()) == "QPrintDialog")
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestPrintPlugin : public QObject
{
    Q_OBJECT

private slots:
    void loadedWhenTheUserFirstPrints();
};

void TestPrintPlugin::loadedWhenTheUserFirstPrints()
{
    ManualTime time;
    MainWindow window({{"127.0.0.1"}}, time);
    window.show();
    for (const char *library : {"libQt5PrintSupport", "quimbelo-print"})
        QVERIFY2(mappedFiles(QString::fromLatin1(library)).isEmpty(), library);

    QAction *print = entry(window, QStringLiteral("&Archivo"), QStringLiteral("Imprimir"));
    QVERIFY(print);
    print->trigger();
    QCOMPARE(mappedFiles(QStringLiteral("quimbelo-print")).size(), 1);
    QVERIFY(!mappedFiles(QStringLiteral("libQt5PrintSupport")).isEmpty());
    // The dialog over the window, which goes on running under it.
    QDialog *dialog = shownPrintDialog(window);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    dialog->reject();
    QVERIFY(!visibleCriticalBox(window));

    // Again: the same plugin, a new dialog.
    print->trigger();
    QVERIFY(shownPrintDialog(window));
    QCOMPARE(mappedFiles(QStringLiteral("quimbelo-print")).size(), 1);
    shownPrintDialog(window)->reject();
}

QTEST_MAIN(TestPrintPlugin)
#include "tst_printplugin.moc"
