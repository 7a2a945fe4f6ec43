// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it runs: the map's libraries are loaded from the map's plugin in the build
// folder the first time the map shows, and not before. This test links none of the map.
#include "app/editor/ruleeditor.h"
#include "app/window/mainwindow.h"
#include "app/window/mappluginloader.h"
#include "manualtime.h"
#include "mappedfiles.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

class TestMapPlugin : public QObject
{
    Q_OBJECT

private slots:
    void loadedWhenTheMapFirstShows();
    void foundFromTheProgramsOwnFile();
};

void TestMapPlugin::loadedWhenTheMapFirstShows()
{
    ManualTime time;
    MainWindow window({{"127.0.0.1"}}, time);
    window.resize(1100, 700);
    for (const char *library : {"libgvc", "libcgraph", "quimbelo-map"})
        QVERIFY2(mappedFiles(QString::fromLatin1(library)).isEmpty(), library);
    window.editor()->setPlainText(QStringLiteral("5->t1:7\n7<-t1:5@Vol\n"));
    auto *dock = window.findChild<QDockWidget *>(QStringLiteral("mapa"));
    dock->toggleViewAction()->trigger();
    QCOMPARE(mappedFiles(QStringLiteral("quimbelo-map")), QStringList{MapPluginLoader::path()});
    QVERIFY(!mappedFiles(QStringLiteral("libgvc")).isEmpty());
    // The plugin's map in the dock, drawn: two boxes and the flow between them.
    auto *view = dock->findChild<QGraphicsView *>();
    QVERIFY(view);
    QCOMPARE(view->accessibleName(), QStringLiteral("Mapa de dispositivos"));
    QTRY_COMPARE(view->scene()->items().size(), 3);
    // Shown again, the same plugin and panel.
    QWidget *panel = dock->widget();
    dock->toggleViewAction()->trigger();
    dock->toggleViewAction()->trigger();
    QCOMPARE(dock->widget(), panel);
    QCOMPARE(mappedFiles(QStringLiteral("quimbelo-map")).size(), 1);
}

// Neither the current folder nor the environment steers which file is loaded.
void TestMapPlugin::foundFromTheProgramsOwnFile()
{
    const QString path = MapPluginLoader::path();
    QVERIFY(QDir::isAbsolutePath(path));
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(path.endsWith(QStringLiteral("/quimbelo-configurador/quimbelo-map.so")));
    const QString here = QDir::currentPath();
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    qputenv("QT_PLUGIN_PATH", elsewhere.path().toUtf8());
    qputenv("LD_LIBRARY_PATH", elsewhere.path().toUtf8());
    const QString moved = MapPluginLoader::path();
    QVERIFY(QDir::setCurrent(here));
    QCOMPARE(moved, path);
}

QTEST_MAIN(TestMapPlugin)
#include "tst_mapplugin.moc"
