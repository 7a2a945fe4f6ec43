// SPDX-License-Identifier: GPL-3.0-or-later
// Quimbelo Configurador: creates the application and its window, then runs the event loop.
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Nothing here draws with OpenGL; skipping the GLX integration starts the window
    // faster and smaller. A value the user set is left alone.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quimbelo Configurador"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMBELO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quimbelo.configurador"));

    MainWindow window;
    // The toolkit has taken its own options from the list; what remains is ours.
    window.open_arguments(QApplication::arguments().mid(1));
    return app.exec();
}
