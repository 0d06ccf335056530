// The main window on a real X display with a window manager: dragging and double-clicking its
// title band, maximise and restore, the show types, its geometry across restarts, and
// screenshots of what the user sees.

#include "screenshots.h"
#include "shelltestsupport.h"

#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelappsplashscreen.h"
#include "appshell/tavrimelapptraymenu.h"
#include "kivappcommon/kivappfunctions.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtTest>

using namespace TavrimelApp;
using ShellTest::ShellDoubles;
using ShellTest::ShellRig;

namespace {

const QString Settings = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub><KivProcessList/></TavrimelHub>\n");
const QRect Home(120, 80, 1600, 900);

// What the screen shows in the rectangle, as a compositing desktop would not: Xvfb has none, so
// translucent parts show the black of the root window.
bool saveScreen(const QRect &area, const QString &name)
{
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(KivTest::screenshotPath(name));
}

void press(QWidget *window, const QPoint &at)
{
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
}

void moveHeld(QWidget *window, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

// A window made ready at the home geometry.
struct ReadyWindow
{
    ReadyWindow()
    {
        ready = ShellRig::startReady(app);
        if (!ready)
            return;
        window.applyWindowGeometry(Home);
        window.runManager()->runOptionCache()->setWindowGeometry(Home);
        ready = QTest::qWaitFor([&] { return window.isVisible() && window.geometry() == Home; }, 5000);
    }
    TavrimelAppMainWindow window;
    TavrimelAppBootstrap &app = *window.appBootstrap();
    bool ready = false;
};

} // namespace

class TstTavrimelAppWindow : public QObject
{
    Q_OBJECT

private slots:
    // A crash notice met on a loaded machine ends the run as Exit does; the next test starts anew.
    void cleanup() { ShellTest::clearQuitRequest(); }

    void dragBand_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("inBand");
        QTest::newRow("4 px") << 4 << false;
        QTest::newRow("5 px") << 5 << true;
        QTest::newRow("70 px") << 70 << true;
        QTest::newRow("71 px") << 71 << false;
    }

    // A press in the band drags the window; a double-click there toggles maximised.
    void dragBand()
    {
        QFETCH(int, y);
        QFETCH(bool, inBand);
        ShellDoubles doubles;
        ShellRig rig(Settings, {});
        ReadyWindow ready;
        QVERIFY(ready.ready);
        TavrimelAppMainWindow &window = ready.window;

        const QPoint at(400, y);
        press(&window, at);
        moveHeld(&window, at + QPoint(40, 30));
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 30));
        const QPoint expected = inBand ? Home.topLeft() + QPoint(40, 30) : Home.topLeft();
        QTRY_COMPARE(window.pos(), expected);
        QCOMPARE(window.runManager()->runOptionCache()->getWindowGeometry().topLeft(), expected);

        QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(window.runManager()->runOptionCache()->isWindowMaxmum(), inBand);
        if (inBand)
            QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
    }

    // Maximised, a drag of the band restores the stored geometry first and then follows the
    // mouse; restoring puts the window back at its stored place.
    void maximiseThenDrag()
    {
        ShellDoubles doubles;
        ShellRig rig(Settings, {});
        ReadyWindow ready;
        QVERIFY(ready.ready);
        TavrimelAppMainWindow &window = ready.window;

        window.onBtnMaxmumClicked();
        QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(window.width() > Home.width());
        QVERIFY(saveScreen(QRect(0, 0, 1920, 1080), QStringLiteral("tavrimelhub_maximised.png")));

        const QPoint maximisedAt = window.pos();
        const QPoint at(900, 30);
        const QPoint delta(200, 60);
        press(&window, at);
        moveHeld(&window, at + delta);
        QVERIFY(!window.runManager()->runOptionCache()->isWindowMaxmum());
        QTRY_VERIFY(!(window.windowState() & Qt::WindowMaximized));
        QCOMPARE(window.size(), Home.size());
        QTRY_COMPARE(window.pos(), maximisedAt + delta);
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at + delta);
        QCOMPARE(window.runManager()->runOptionCache()->getWindowGeometry(), QRect(maximisedAt + delta, Home.size()));
    }

    // Show types: 0 acts as 1; 3 minimises, and showing again restores show type 1.
    void showTypes()
    {
        ShellDoubles doubles;
        ShellRig rig(Settings, {});
        ReadyWindow ready;
        QVERIFY(ready.ready);
        TavrimelAppMainWindow &window = ready.window;

        window.setWindowState(TavrimelApp::ShowTypeMinimised);
        QTRY_COMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(),
                     int(TavrimelApp::ShowTypeMinimised));
        window.setWindowState(TavrimelApp::ShowTypeNone);
        QTRY_VERIFY(window.isVisible() && !(window.windowState() & Qt::WindowMinimized));
        QCOMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(), int(TavrimelApp::ShowTypeShown));
        QCOMPARE(window.windowOpacity(), 1.0);
    }

    // Without a tray nothing could show a hidden window again: the system's close command and the
    // title bar's close minimise it.
    void closeWithoutTray()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("this display has a system tray");
        ShellDoubles doubles;
        ShellRig rig(Settings, {});
        ReadyWindow ready;
        QVERIFY(ready.ready);
        TavrimelAppMainWindow &window = ready.window;

        QVERIFY(!window.close());
        QTRY_VERIFY(window.windowState() & Qt::WindowMinimized);
        QVERIFY(window.isVisible());

        window.setWindowState(TavrimelApp::ShowTypeShown);
        QTRY_VERIFY(!(window.windowState() & Qt::WindowMinimized));
        window.onBtnCloseClicked();
        QTRY_VERIFY(window.windowState() & Qt::WindowMinimized);
        QVERIFY(window.isVisible());
        QCOMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(), int(TavrimelApp::ShowTypeMinimised));
    }

    // The stored geometry comes back after a restart, unless it no longer lies on the screens.
    void geometryAcrossRestarts()
    {
        ShellDoubles doubles;
        ShellRig rig(Settings, {});
        const QRect moved(300, 140, 1400, 850);
        {
            ReadyWindow ready;
            QVERIFY(ready.ready);
            ready.window.applyWindowGeometry(moved);
            ready.window.runManager()->runOptionCache()->setWindowGeometry(moved);
        }
        {
            TavrimelAppMainWindow window;
            TavrimelAppBootstrap &app = *window.appBootstrap();
            QVERIFY(ShellRig::startReady(app));
            QTRY_COMPARE(window.geometry(), moved);
            window.runManager()->runOptionCache()->setWindowGeometry(QRect(5000, 4000, 1400, 850));
        }
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(ShellRig::startReady(app));
        QVERIFY(isRectOnVirtualScreen(window.geometry()));
        QCOMPARE(window.runManager()->runOptionCache()->getWindowGeometry(), window.geometry());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("English") << 1033 << "en";
        QTest::newRow("Simplified Chinese") << 2052 << "zh_CN";
        QTest::newRow("Russian") << 1049 << "ru";
        QTest::newRow("Arabic") << 1025 << "ar";
    }

    // The splash, the main window with the program's own parts and the tray menu, saved under
    // the build folder.
    void screenshots()
    {
        QFETCH(int, langId);
        QFETCH(QString, suffix);
        setAppLang(langId);
        ShellDoubles doubles;
        setAppShellParts(nullptr);
        ShellRig rig(Settings, {});
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(app.start(0));
        QTRY_VERIFY(app.splashWindow() && app.splashWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(app.splashWindow()));
        QVERIFY(saveScreen(app.splashWindow()->geometry(), QStringLiteral("tavrimelhub_splash_%1.png").arg(suffix)));

        ShellRig::sendScreens(window);
        QVERIFY(QTest::qWaitFor([&] { return window.isReady(); }, 30000));
        window.applyWindowGeometry(Home);
        QTRY_VERIFY(window.isVisible() && window.geometry() == Home && !app.splashWindow());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(saveScreen(Home, QStringLiteral("tavrimelhub_main_%1.png").arg(suffix)));

        TavrimelAppTrayMenu *menu = app.systemTrayMenu();
        menu->popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QVERIFY(saveScreen(menu->geometry(), QStringLiteral("tavrimelhub_traymenu_%1.png").arg(suffix)));
        menu->hide();
        setAppLang(1033);
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QApplication app(argc, argv);
    TstTavrimelAppWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimelappwindow.moc"
