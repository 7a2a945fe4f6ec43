// SPDX-License-Identifier: GPL-3.0-or-later
// How the program sets up the application object, shared by the program and its start-up probe.
#include "app/window/startup.h"

#include "app/window/startupstyle.h"
#include "base/version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void Startup::prepareEnvironment()
{
    // Nothing here draws with OpenGL; skipping the GLX integration starts the window
    // faster and smaller. A value the user set is left alone.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void Startup::configure(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Quimbelo Configurador"));
    QApplication::setApplicationVersion(QStringLiteral(QUIMBELO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quimbelo.configurador"));

    // The style the toolkit would choose, but for the extension buttons' icons, which are
    // read when first shown rather than at start (see StartupStyle).
    QApplication::setStyle(new StartupStyle);

    // The toolkit's own texts (dialog buttons, file dialogs, the editors' context menus) in
    // Spanish too, so the whole window speaks one language.
    auto *toolkit = new QTranslator(&app);
    if (toolkit->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(toolkit);
}
