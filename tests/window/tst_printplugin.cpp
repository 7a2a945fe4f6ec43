// SPDX-License-Identifier: GPL-3.0-or-later
// Printing as the window loads it, from its plugin in the build folder, the first time the
// user prints, and not before. This test links no printing library.
#include "app/window/mainwindow.h"
#include "manualtime.h"
#include "testwindow.h"

#include <QDialog>
#include <QFile>
#include <QtTest>

namespace {

// The files mapped into this process whose names hold part.
QStringList mapped(const QString &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    QStringList files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString file = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && file.contains(part) && !files.contains(file))
            files << file;
    }
    return files;
}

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
        QVERIFY2(mapped(QString::fromLatin1(library)).isEmpty(), library);

    QAction *print = entry(window, QStringLiteral("&Archivo"), QStringLiteral("Imprimir"));
    QVERIFY(print);
    print->trigger();
    QCOMPARE(mapped(QStringLiteral("quimbelo-print")).size(), 1);
    QVERIFY(!mapped(QStringLiteral("libQt5PrintSupport")).isEmpty());
    // The dialog over the window, which goes on running under it.
    QDialog *dialog = shownPrintDialog(window);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    dialog->reject();
    QVERIFY(!visibleCriticalBox(window));

    // Again: the same plugin, a new dialog.
    print->trigger();
    QVERIFY(shownPrintDialog(window));
    QCOMPARE(mapped(QStringLiteral("quimbelo-print")).size(), 1);
    shownPrintDialog(window)->reject();
}

QTEST_MAIN(TestPrintPlugin)
#include "tst_printplugin.moc"
