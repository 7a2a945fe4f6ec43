// SPDX-License-Identifier: GPL-3.0-or-later
// Quimbelo Configurador: creates the application and its window, then runs the event loop.
#include "app/window/fontconfigpreload.h"
#include "app/window/mainwindow.h"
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
    // The toolkit has taken its own options from the list; what remains is ours.
    window.open_arguments(QApplication::arguments().mid(1));
    return app.exec();
}
