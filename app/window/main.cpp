// SPDX-License-Identifier: GPL-3.0-or-later
// Quimbelo Configurador: creates the application and its window, then runs the event loop.
#include "app/window/fontconfigpreload.h"
#include "app/window/mainwindow.h"
#include "base/filename.h"
#include "app/window/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FontConfigPreload fonts;
    Startup::prepareEnvironment();
    QApplication app(argc, argv);
    Startup::configure(app);
    fonts.wait();

    MainWindow window;
    // The toolkit has taken its own options from argv; what remains is ours, read as the
    // system's bytes (QApplication::arguments() loses those of a name that is not UTF-8).
    window.open_arguments(FileName::arguments(argc, argv).mid(1));
    return app.exec();
}
