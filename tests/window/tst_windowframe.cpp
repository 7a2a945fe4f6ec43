// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame, menus, title, About box and network choice.
#include "quotedescapes.h"
#include "testwindow.h"

#include "app/map/mapview.h"
#include "app/window/mapimageexport.h"
#include "app/window/startupstyle.h"
#include "app/window/toolbarpictures.h"
#include "app/window/windowicon.h"
#include "base/version.h"
#include "app/editor/ruleeditor.h"

#include <QDockWidget>
#include <QSignalSpy>

#include <QActionGroup>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// The picture the toolbar's button for its action number `index` shows.
QIcon toolbarPicture(QToolBar *toolbar, int index)
{
    // A separator's widget is no QToolButton, so the cast gives null there and an empty icon comes
    // back, which a caller can test with isNull(). The index must lie within the toolbar's
    // actions, since at() does no recovery.
    auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(toolbar->actions().at(index)));
    return button ? button->icon() : QIcon();
}

// The colour of the most opaque pixel of an icon.
QColor inkOf(const QIcon &icon)
{
    // The pixmap may come smaller than the 24 by 24 asked for, so the loops go by the image's own
    // width and height.
    const QImage image = icon.pixmap(24, 24).toImage();
    QColor ink;
    // Starting below zero lets even a fully transparent pixel be taken, so the result is an
    // invalid colour only when the icon gives no pixels at all.
    int best = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison is strict, so the first of equally opaque pixels wins, row by row:
            // alphas 0, 128, 255, 255 give the colour of the third.
            if (c.alpha() > best) {
                best = c.alpha();
                ink = c;
            }
        }
    }
    return ink;
}

} // namespace

// Qt Test runs the private slots in the order declared, and the _data slot feeds its rows to the
// slot of the same name. A test that needs a window makes its own TestWindow on the stack, so
// menus, text and network choice do not carry over from one test to the next.
class TestWindowFrame : public QObject
{
    Q_OBJECT
private slots:
    void frame();
    void menuBar();
    void manualPagesNameEveryShortcut();
    void titles();
    void about();
    void network();
    void noNetwork();
    void refreshNetworkList();
    void toolbarAndIconsOnALightAndADarkPalette();
    void picturesFromTheBuildAreTheDecodedOnes();
    void extensionButtonsShowTheStylesOwnIcons();
    void statusBarCountsErrorsAndWarnings();
    void deviceMapFollowsTheText();
    void deviceMapOfATextThatNeverVerified();
    void consoleEscapesQuotedLines_data();
    void consoleEscapesQuotedLines();

private:
    // Shared by the tests and removed with the object, so each test that saves picks a file name
    // of its own here. Only the rows of consoleEscapesQuotedLines write the same file again.
    QTemporaryDir m_dir;
};

void TestWindowFrame::frame()
{
    TestWindow window;
    QCOMPARE(window.size(), QSize(800, 600));
    QVERIFY(window.console()->isReadOnly());
    window.console()->setPlainText(QStringLiteral("Verificado... OK."));
    QCOMPARE(drawnConsole(window.console()).background, QColor(Qt::black));
    QCOMPARE(drawnConsole(window.console()).ink, QColor(Qt::white));
    QCOMPARE(window.editor()->font().pointSize(), 11);
    QCOMPARE(window.statuslabel()->font().family(), QStringLiteral("Arial"));
    auto *splitter = window.findChild<QSplitter *>();
    // Neither pane can be dragged down to nothing, so the console stays in sight.
    QVERIFY(!splitter->childrenCollapsible());
    // Four fifths and one fifth, where the console's minimum of 100 pixels allows.
    const QList<int> sizes = splitter->sizes();
    // The sizes leave out the splitter's handle, so their sum is the height really shared. A total
    // of 600 gives the console 120; a total of 400 would give 80, which the minimum raises to 100.
    const int total = sizes.at(0) + sizes.at(1);
    QCOMPARE(sizes.at(1), qMax(100, int(total * 0.2)));
    QCOMPARE(window.editor()->minimumHeight(), 100);
    auto *toolbar = window.findChild<QToolBar *>();
    QCOMPARE(toolbar->windowTitle(), QStringLiteral("Acción"));
    QVERIFY(!toolbar->isMovable());
    QCOMPARE(toolbar->actions().size(), 2);
    QCOMPARE(toolbar->actions().at(0)->text(), QStringLiteral("Verificar"));
    QCOMPARE(toolbar->actions().at(1)->text(), QStringLiteral("Subir"));
    // The toolbar shows the menu's own commands, so that Ctrl+R and Ctrl+U stay one
    // shortcut each: none is held twice, which would leave it running nothing.
    QCOMPARE(toolbar->actions().at(0), entry(window, "&Configurar", "Verificar"));
    QCOMPARE(toolbar->actions().at(1), entry(window, "&Configurar", "Subir"));
    QStringList held;
    // The search goes through the window's whole object tree, so it also finds actions that stand
    // in no menu.
    for (QAction *action : window.findChildren<QAction *>()) {
        for (const QKeySequence &shortcut : action->shortcuts())
            held << shortcut.toString();
    }
    // removeDuplicates() returns how many entries it took out. A toolbar with its own copy of
    // Verificar would put Ctrl+R in the list twice and give 1 here.
    QCOMPARE(held.removeDuplicates(), 0);
    // The icon comes right after the first paint: a call the paint queues on the window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // repaint() paints before it returns, and what the paint queued is then delivered by hand.
    // Only this window's queued calls are sent, so the check does not depend on how far the event
    // loop has got.
    window.repaint();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!toolbarPicture(toolbar, 0).isNull());

    // Printing to the console brings the view back to the last line.
    for (int i = 0; i < 200; ++i)
        window.printerror(QString::number(i));
    // The 200 lines give the scroll bar a range; moving it to the top first means that only the
    // next printed line can bring it back to the end.
    window.console()->verticalScrollBar()->setValue(0);
    window.printerror(QStringLiteral("fin"));
    QCOMPARE(window.console()->verticalScrollBar()->value(), window.console()->verticalScrollBar()->maximum());
}

void TestWindowFrame::menuBar()
{
    TestWindow window;
    QStringList titles;
    for (QAction *action : window.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles,
             QStringList({"&Archivo", "&Editar", "&Configurar", "&Sensores", "&Acciones", "&Acerca", "Ay&uda"}));

    // In these strings a tab comes before the shortcut, "---" is a separator, "(off)" a disabled
    // entry, "[x]" and "[ ]" the state of a checkable one, and ">" a submenu.
    const QMap<QString, QStringList> expected = {
        {"&Archivo",
         {"Nuevo\tCtrl+N", "Abrir\tCtrl+O", "---", "Guardar\tCtrl+S", "Guardar como...\tCtrl+Shift+S", "---",
          "Imprimir\tCtrl+P", "---", "Cerrar\tCtrl+Q"}},
        {"&Editar",
         {"Deshacer\tCtrl+Z (off)", "Rehacer\tCtrl+Y (off)", "---", "Cortar\tCtrl+X", "Copiar\tCtrl+C", "Pegar\tCtrl+V",
          "---", "Comentar/Descomentar\tCtrl+/", "Corregir\tCtrl+.", "---", "Seleccionar todo\tCtrl+A", "Buscar\tCtrl+F",
          "Ajustar texto a la ventana\tAlt+Z [x]", "---", QString::fromUtf8("Aumentar tamaño de texto\tCtrl++"),
          QString::fromUtf8("Reducir tamaño de texto\tCtrl+-")}},
        {"&Configurar",
         {"Verificar\tCtrl+R", "Subir\tCtrl+U", "Subir a...", "Subir cambios", "Reintentar fallidos (off)",
          "Programar en paralelo [ ]", "Mapa de dispositivos\tCtrl+M [ ]", "---",
          QString::fromUtf8("Dirección IP (Red) >"), "Dispositivos virtuales [ ]"}},
        {"&Sensores",
         {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "---", "ax", "ay", "az", "---", "gx", "gy", "gz", "---", "rx", "ry",
          "rz"}},
        {"&Acciones",
         {"Reproducir",  "Pausar",       "Detener", "Reanudar", "EQ",    "Vol",  "ReproDetener", "ReproReanudar",
          "ReproTactil", "ReproBarrido", "---",     "Onda1",    "Frec1", "Vol1", "---",          "Onda2",
          "Frec2",       "Vol2",         "---",     "Onda3",    "Frec3", "Vol3", "---",          "VolRuido"}},
        {"&Acerca", {"Acerca de Quimbelo Configurador..."}},
        {"Ay&uda", {"Referencia del lenguaje\tF1", "Ejemplos >"}},
    };
    // A QMap is walked in the order of its keys, not of the menu bar, which is why the order of
    // the titles has its own comparison above.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(describeMenu(menuNamed(window, it.key())), it.value());
    // The table shows a submenu only as ">", so the contents of the two submenus are compared
    // separately.
    QCOMPARE(describeMenu(entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()),
             QStringList(
                 {"192.168.1.23 (192.168.1.0) [x]", "10.0.0.5 (10.0.0.0) [ ]", "---", "Actualizar direcciones"}));
    QCOMPARE(describeMenu(entry(window, "Ay&uda", "Ejemplos")->menu()),
             QStringList(
                 {"Dos dispositivos", QString::fromUtf8("Galería"), "Cuarenta dispositivos", "Todas las acciones"}));
}

// Goes depth first through the submenus and appends to the caller's list without clearing it, so
// one list can gather several menus. An action with more than one shortcut adds each of them.
static void collectShortcuts(const QMenu *menu, QStringList &shortcuts)
{
    for (QAction *action : menu->actions()) {
        if (action->menu())
            collectShortcuts(action->menu(), shortcuts);
        for (const QKeySequence &shortcut : action->shortcuts())
            shortcuts << shortcut.toString(QKeySequence::PortableText);
    }
}

void TestWindowFrame::manualPagesNameEveryShortcut()
{
    TestWindow window;
    QStringList shortcuts;
    for (QAction *action : window.menuBar()->actions())
        collectShortcuts(action->menu(), shortcuts);
    // With an empty list the loop below would compare nothing and pass. The table in menuBar() has
    // 22 shortcuts, so the limit of 20 leaves a little room for removing one.
    QVERIFY(shortcuts.size() > 20);
    for (const char *page : {"/resources/man/quimbelo-configurador.1", "/resources/man/es/quimbelo-configurador.1"}) {
        QFile file(QStringLiteral(QUIMBELO_SOURCE_DIR) + QLatin1String(page));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        // Brings the page's source to Qt's spelling: a manual page writes the minus as "\-", so
        // "Ctrl+\-" becomes "Ctrl+-", and the Spanish "Ctrl+Mayús+S" becomes "Ctrl+Shift+S".
        text.replace(QStringLiteral("\\-"), QStringLiteral("-"))
            .replace(QString::fromUtf8("Mayús"), QStringLiteral("Shift"));
        for (const QString &shortcut : shortcuts)
            QVERIFY2(text.contains(shortcut),
                     qPrintable(QStringLiteral("%1 lacks %2").arg(QLatin1String(page), shortcut)));
    }
}

void TestWindowFrame::titles()
{
    TestWindow window;
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título | Quimbelo Configurador"));
    // Inserted through the cursor, as typing is, so the document counts as modified and the title
    // gains its star.
    window.editor()->insertPlainText("5->t1:7\n");
    QCOMPARE(shownTitle(window), QString::fromUtf8("Sin título* | Quimbelo Configurador"));
    // Saving clears the star and puts the file's name, without its folder, in place of "Sin
    // título".
    QVERIFY(window._save_to_path(m_dir.filePath("luces.qcf")));
    QCOMPARE(shownTitle(window), QStringLiteral("luces.qcf | Quimbelo Configurador"));
    window.editor()->insertPlainText("x");
    QCOMPARE(shownTitle(window), QStringLiteral("luces.qcf* | Quimbelo Configurador"));
}

void TestWindowFrame::about()
{
    TestWindow window;
    QString title;
    QString text;
    // Triggering the entry does not return until the box is closed, so the reading is queued
    // beforehand and runs inside the box's own event loop. Without the accept() the test would
    // wait there for ever.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no message box is up, title and text stay empty and the comparisons after the trigger
        // fail.
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QVERIFY(box->parent() == nullptr);
        box->accept();
    });
    entry(window, "&Acerca", "Acerca de Quimbelo Configurador...")->trigger();
    QCOMPARE(title, QStringLiteral("Acerca de Quimbelo Configurador"));
    QVERIFY(text.startsWith(QStringLiteral("Quimbelo Configurador\n")));
    // The same version as qcfc --version: both come from the build.
    QVERIFY(text.contains(QStringLiteral("Versión " QUIMBELO_VERSION "\n")));
}

void TestWindowFrame::network()
{
    // One list for each interface. The loopback address is left out, an interface with two
    // addresses offers its first, and one with none adds nothing, so four interfaces leave two
    // choices.
    TestWindow window({{"127.0.0.1"}, {"192.168.1.23", "192.168.9.9"}, {}, {"172.16.5.4"}});
    QCOMPARE(window.ips(), QStringList({"192.168.1.23", "172.16.5.4"}));
    QCOMPARE(window.iplocal(), QStringLiteral("192.168.1.23"));
    // The network is kept with its last dot, so that a device's number can be put straight after
    // it: "192.168.1." and 7 make 192.168.1.7.
    QCOMPARE(window.network(), QStringLiteral("192.168.1."));
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 192.168.1.0   IP 192.168.1.23    "));
    QCOMPARE(window.ip_action().size(), 2);
    // The exclusive group is what unchecks the first address when the second is triggered below.
    QVERIFY(window.ip_action().at(0)->actionGroup()->isExclusive());

    window.ip_action().at(1)->trigger();
    QCOMPARE(window.network(), QStringLiteral("172.16.5."));
    QCOMPARE(window.iplocal(), QStringLiteral("172.16.5.4"));
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 172.16.5.0   IP 172.16.5.4    "));
    QVERIFY(!window.ip_action().at(0)->isChecked());

    // Uploads address the chosen network.
    window.editor()->setPlainText("7<-t1:5@Vol\n");
    // The document is untitled and an upload saves it first; this path answers the question for a
    // name.
    window.savePaths << m_dir.filePath("red");
    window.upload();
    QCOMPARE(window.senders.datagrams().first(), QStringLiteral("172.16.5.7 /initprog 0"));
}

void TestWindowFrame::noNetwork()
{
    TestWindow window({{"127.0.0.1"}});
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("Sin red local    "));
    QCOMPARE(describeMenu(entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()),
             QStringList({"(sin direcciones) (off)", "---", "Actualizar direcciones"}));
    window.editor()->setPlainText("7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("sinred");
    window.upload();
    // Verification needs no network and still reports OK; the upload stops only after it, before
    // anything is handed to the senders.
    QCOMPARE(window.console()->toPlainText(),
             QStringLiteral("Analizando...\nVerificado... OK.\nError: no hay una red local seleccionada.\n"));
    QVERIFY(window.senders.lines.isEmpty());
}

void TestWindowFrame::refreshNetworkList()
{
    // Started without a network; the user joins one and asks for the list again.
    TestWindow window({{"127.0.0.1"}});
    // The pointer is kept through the refreshes below, so the later comparisons also show that
    // this same menu is filled again, not replaced by another.
    QMenu *ipMenu = entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu();
    window.interfacesNow = {{"127.0.0.1/8"}, {"192.168.1.23/24"}, {"10.0.0.5/16"}};
    // The last entry is "Actualizar direcciones", triggered here as a user would; the later
    // refreshes call refresh_network() directly.
    entry(window, "&Configurar", QString::fromUtf8("Dirección IP (Red)"))->menu()->actions().last()->trigger();
    QCOMPARE(describeMenu(ipMenu), QStringList({"192.168.1.23 (192.168.1.0) [x]", "10.0.0.5 (10.0.0.0) [ ]", "---",
                                                "Actualizar direcciones"}));
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("RED 192.168.1.0   IP 192.168.1.23    "));

    // The chosen address stays chosen; a network that is not a /24 says so.
    window.ip_action().at(1)->trigger();
    QCOMPARE(window.statuslabel()->text(),
             QString::fromUtf8("RED 10.0.0.0   IP 10.0.0.5 (máscara /16: se usa 10.0.0.N)    "));
    // The chosen address moves from second to first place in the list, which shows that the choice
    // follows the address and not the position.
    window.interfacesNow = {{"10.0.0.5/16"}, {"172.16.0.2/24"}};
    window.refresh_network();
    QCOMPARE(window.iplocal(), QStringLiteral("10.0.0.5"));
    QCOMPARE(describeMenu(ipMenu),
             QStringList({"10.0.0.5 (10.0.0.0) [x]", "172.16.0.2 (172.16.0.0) [ ]", "---", "Actualizar direcciones"}));
    // The upload repeats the warning first.
    window.editor()->setPlainText("7<-t1:5@Vol\n");
    window.savePaths << m_dir.filePath("mascara");
    window.upload();
    QVERIFY(window.console()->toPlainText().contains(QString::fromUtf8(
        "\nSubiendo...\nAviso: la red de 10.0.0.5 tiene máscara /16: se usa 10.0.0.N\n\n7: 10.0.0.7\n")));
    window.clock->runToEnd();

    // The chosen address has gone: the first one is chosen.
    window.interfacesNow = {{"172.16.0.2/24"}};
    window.refresh_network();
    QCOMPARE(window.network(), QStringLiteral("172.16.0."));
    // With no interface left the old choice is dropped too: network() becomes empty instead of
    // keeping 172.16.0.
    window.interfacesNow = {};
    window.refresh_network();
    QCOMPARE(window.statuslabel()->text(), QStringLiteral("Sin red local    "));
    QVERIFY(window.network().isEmpty());
}

void TestWindowFrame::toolbarAndIconsOnALightAndADarkPalette()
{
    TestWindow window;
    auto *toolbar = window.findChild<QToolBar *>();
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Lightness runs from 0 to 255. Dark ink must be under 80 here and light ink over 180 below,
    // so one unchanged picture cannot meet both and has to be made again for the new palette.
    QVERIFY(inkOf(toolbarPicture(toolbar, 0)).lightness() < 80);
    // Every window of the program carries the program's icon.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    QVERIFY(!QApplication::windowIcon().isNull());
    // Equal cache keys mean the two are copies of one icon, not two that merely look alike.
    QCOMPARE(QApplication::windowIcon().cacheKey(), window.windowIcon().cacheKey());

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    window.setPalette(dark);
    QVERIFY(inkOf(toolbarPicture(toolbar, 0)).lightness() > 180);
    QVERIFY(inkOf(toolbarPicture(toolbar, 1)).lightness() > 180);
    // The buttons keep their pictures through a command, which makes the window busy and
    // idle again.
    window.editor()->setPlainText("5->t1:7\n");
    window.savePaths << m_dir.filePath("dibujos");
    toolbar->actions().at(0)->trigger();
    QVERIFY(window.console()->toPlainText().endsWith("Verificado... OK.\n"));
    QVERIFY(inkOf(toolbarPicture(toolbar, 0)).lightness() > 180);
    QVERIFY(inkOf(toolbarPicture(toolbar, 1)).lightness() > 180);
}

// The build decodes the toolbar's pictures at the size the default style shows and the window
// icon from icon.jpg, so that the window decodes no image file at start; the pixels must be
// the ones decoding gives, and a style of another size still gets its pictures.
void TestWindowFrame::picturesFromTheBuildAreTheDecodedOnes()
{
    TestWindow window; // registers the resources
    const QVector<QImage> icon = WindowIcon::decoded(":/img/icon.jpg");
    // The pictures come in the order of sizes(), one for each, and equal counts make the index
    // below valid in both lists.
    QCOMPARE(icon.size(), WindowIcon::sizes().size());
    const QIcon fromTheBuild = WindowIcon::icon();
    for (int i = 0; i < icon.size(); ++i) {
        const int size = WindowIcon::sizes().at(i);
        QCOMPARE(icon.at(i).size(), QSize(size, size));
        // Both sides go through a QPixmap, which may change the pixel format; images of different
        // formats never compare equal, even with the same colours.
        QCOMPARE(fromTheBuild.pixmap(size, size).toImage(), QPixmap::fromImage(icon.at(i)).toImage());
    }

    const int shown = window.style()->pixelMetric(QStyle::PM_ToolBarIconSize);
    // The pictures are asked for at twice the size shown: a style with 24 pixel icons gets them 48
    // pixels wide.
    const QVector<QImage> presized = ToolbarPictures::presized(2 * shown);
    QCOMPARE(presized.size(), 2);
    for (int i = 0; i < presized.size(); ++i) {
        const QImage decoded = ToolbarPictures::decoded(ToolbarPictures::files().at(i), 2 * shown);
        QCOMPARE(presized.at(i).format(), decoded.format());
        QCOMPARE(presized.at(i), decoded);
    }

    const int other = shown + 8;
    // A size the build did not prepare gives an empty list, and ToolbarPictures must then still
    // supply both icons itself, as checked next.
    QVERIFY(ToolbarPictures::presized(2 * other).isEmpty());
    ToolbarPictures pictures(other);
    const QVector<QIcon> icons = pictures.inInk(Qt::black);
    QCOMPARE(icons.size(), 2);
    for (const QIcon &inked : icons)
        QVERIFY(inked.availableSizes().contains(QSize(2 * other, 2 * other)));
    QCOMPARE(inkOf(icons.at(0)).name(), QStringLiteral("#000000"));
}

// The program's style asks for the extension buttons' icons when they are first drawn; drawn,
// they are the style's own, at every size and in every mode.
void TestWindowFrame::extensionButtonsShowTheStylesOwnIcons()
{
    StartupStyle style;
    // The expected icons come from the base style itself, so the test holds whichever style the
    // platform gives.
    QStyle *base = style.baseStyle();
    const QStyleOption option;
    for (QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        // A style may be asked with or without an option, so both ways are compared.
        for (const QStyleOption *given : {static_cast<const QStyleOption *>(nullptr), &option}) {
            const QIcon lazy = style.standardIcon(which, given, nullptr);
            const QIcon own = base->standardIcon(which, given, nullptr);
            QCOMPARE(lazy.isNull(), own.isNull());
            QCOMPARE(lazy.availableSizes(), own.availableSizes());
            for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(24, 24), QSize(40, 40)}) {
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    QCOMPARE(lazy.actualSize(size, mode), own.actualSize(size, mode));
                    QCOMPARE(lazy.pixmap(size, mode).toImage(), own.pixmap(size, mode).toImage());
                    // Pixmaps may agree while painting differs, so both icons are also painted.
                    // The target is 6 pixels wider and 2 higher than the size asked for, so
                    // centring counts too: a 16 by 16 icon has 3 pixels free at each side and 1
                    // above and below.
                    QImage drawn[2];
                    for (int i = 0; i < 2; ++i) {
                        drawn[i] = QImage(size + QSize(6, 2), QImage::Format_ARGB32_Premultiplied);
                        // A new QImage holds uninitialised memory, which would make the two
                        // pictures differ where nothing is painted.
                        drawn[i].fill(Qt::transparent);
                        // The painter ends with each turn of the loop, before the images are
                        // compared.
                        QPainter painter(&drawn[i]);
                        (i == 0 ? lazy : own).paint(&painter, drawn[i].rect(), Qt::AlignCenter, mode);
                    }
                    QCOMPARE(drawn[0], drawn[1]);
                }
            }
        }
    }
}

void TestWindowFrame::statusBarCountsErrorsAndWarnings()
{
    TestWindow window;
    auto *counts = window.findChild<QLabel *>("diagnostics");
    QVERIFY(counts);
    QCOMPARE(counts->text(), QString());
    // The three lines together make two errors and one warning, so the text below shows a plural
    // and a singular form.
    window.editor()->setText("abc\n5->t1:7\n5->t1:255\n");
    window.editor()->refreshWarnings();
    QCOMPARE(counts->text(), QString::fromUtf8("\u2716 2 errores   \u25b2 1 aviso"));
    // Left of the network text.
    QVERIFY(counts->mapTo(&window, QPoint()).x() < window.statuslabel()->mapTo(&window, QPoint()).x());
}

void TestWindowFrame::deviceMapFollowsTheText()
{
    TestWindow window;
    window.resize(1100, 700);
    window.editor()->setText("# mapa\n5->t1,ax:7,9-12\n7<-t1:5@Vol[10,100]\n9<-ax:5@Onda1\n");
    auto *dock = window.findChild<QDockWidget *>("mapa");
    QVERIFY(dock);
    QVERIFY(!dock->isVisible());
    // Nothing of the map is made before it first shows.
    QVERIFY(!window.findChild<MapView *>());
    QAction *toggle = entry(window, "&Configurar", "Mapa de dispositivos");
    QCOMPARE(toggle->shortcut(), QKeySequence("Ctrl+M"));
    toggle->trigger();
    QVERIFY(dock->isVisible());
    auto *map = window.findChild<MapView *>();
    QVERIFY(map);
    // The map is worked out after the trigger returns, so the spy is in place before the signal
    // comes; wait() runs the event loop and gives up after ten seconds.
    QSignalSpy shown(map, &MapView::shown);
    QVERIFY(shown.wait(10000));
    // The text names six device numbers, 5, 7 and 9 to 12, yet there are four nodes: one node can
    // stand for several devices.
    QCOMPARE(map->graph().nodes().size(), 4);

    // A click on device 9 selects its first rule line in the editor.
    QTest::mouseClick(map->viewport(), Qt::LeftButton, Qt::NoModifier, map->devicePoint(9));
    QCOMPARE(window.editor()->textCursor().selectedText(), QStringLiteral("9<-ax:5@Onda1"));
    // Blocks count from 0, so 3 is the fourth line.
    QCOMPARE(window.editor()->textCursor().blockNumber(), 3);

    // The map follows typing after a pause of 400 ms, which each keystroke starts again; a
    // text that does not verify keeps the last map, greyed.
    window.editor()->moveCursor(QTextCursor::End);
    window.editor()->insertPlainText("11<-t1:5@Vol");
    window.time().advance(300);
    window.editor()->insertPlainText("\n");
    // The newline came at 300 and started the pause again, so at 699 nothing has begun, though 400
    // ms have long passed since the first insertion. One more millisecond completes the pause.
    window.time().advance(399);
    QVERIFY(!map->isWorking());
    QCOMPARE(shown.count(), 1);
    window.time().advance(1);
    QVERIFY(shown.wait(10000));
    // 11 takes t1 from 5: a device of its own, and the range 9-12 no longer stands for an
    // unheard t1.
    QCOMPARE(map->graph().nodes().size(), 4);
    QCOMPARE(map->graph().nodes().at(map->graph().nodeOf(11)).label, QStringLiteral("11"));
    window.editor()->insertPlainText("12<-t9:5@Vol\n");
    window.time().advance(400);
    // The time is advanced by hand, but the result still arrives through the event loop, so the
    // check is repeated until it holds.
    QTRY_VERIFY(map->isStale());
    QCOMPARE(map->graph().nodes().size(), 4);
    auto *stale = window.findChild<QLabel *>("mapaSinVerificar");
    QVERIFY(stale->isVisible() && stale->text().contains(QString::fromUtf8("último mapa válido")));

    // The picture saved, in both formats; a file that cannot be written is reported.
    auto *images = window.findChild<MapImageExport *>();
    QString error;
    QVERIFY(images->save(m_dir.filePath("mapa.svg"), &error));
    QVERIFY(fileBytes(m_dir.filePath("mapa.svg")).contains("<svg"));
    // More than the bare opening tag: a drawing with no content would be far shorter.
    QVERIFY(QFile(m_dir.filePath("mapa.svg")).size() > 1000);
    QVERIFY(images->save(m_dir.filePath("mapa.png"), &error));
    // A PNG file begins with the byte 0x89 and the letters PNG; the hex escape ends at the P,
    // which is no hex digit.
    QVERIFY(fileBytes(m_dir.filePath("mapa.png")).startsWith("\x89PNG"));
    QVERIFY(!images->save("/nonexistent/mapa.png", &error));
    QVERIFY(error.contains("/nonexistent/mapa.png"));
    toggle->trigger();
    QVERIFY(!dock->isVisible());
}

// With no good map to keep, the dock does not promise one.
void TestWindowFrame::deviceMapOfATextThatNeverVerified()
{
    TestWindow window;
    window.editor()->setText("5->t9:7\n");
    entry(window, "&Configurar", "Mapa de dispositivos")->trigger();
    auto *stale = window.findChild<QLabel *>("mapaSinVerificar");
    // The label appears only once the text has been worked through, so this waits for it.
    QTRY_VERIFY(stale->isVisible());
    QCOMPARE(stale->text(), QString::fromUtf8("El texto no verifica: aún no hay mapa que mostrar."));
}

void TestWindowFrame::consoleEscapesQuotedLines_data()
{
    // clang-format off
    addQuotedEscapeRows(); // written after "5->t1:" on the second line
    // clang-format on
}

// A quoted rule line reads in the console as qcfc shows it on a terminal; the editor and
// the saved file keep the exact characters.
void TestWindowFrame::consoleEscapesQuotedLines()
{
    QFETCH(QString, written);
    QFETCH(QString, shown);
    const QString file = m_dir.filePath("escapes.qcf");
    const QString text = "5->t1:7\n5->t1:" + written + "\n";
    // The text comes in through a file, not by typing, so its characters can be compared byte for
    // byte at the end.
    writeFile(file, text.toUtf8());
    TestWindow window;
    window.openPaths << file;
    window.file_open();
    window.verify();
    const QString console = window.console()->toPlainText();
    QVERIFY2(console.endsWith(QString::fromUtf8("En la línea 2 \"5->t1:") + shown + "\"\n"), qPrintable(console));
    // The closing newline leaves an empty last block, so three blocks mean two printed lines: a
    // quoted character that broke the line would add one.
    QCOMPARE(window.console()->blockCount(), 3);
    QCOMPARE(window.editor()->text(), text);
    // Verifying must not write the escaped form back to the file.
    QCOMPARE(fileBytes(file), text.toUtf8());
}

// Makes the main function with its application object. The .moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWindowFrame)
#include "tst_windowframe.moc"
