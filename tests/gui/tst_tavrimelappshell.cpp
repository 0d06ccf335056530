// The program shell offscreen: the main window's start step with its real run manager, the
// splash and tray rules, readiness, pages and the options of a mode, the tray menu, power
// events, the check timer, and the sizes the home page gives its cards.

#include "kivappkittestsupport.h"
#include "shelltestsupport.h"
#include "testfiles.h"

#include "appshell/kivapphomepage.h"
#include "appshell/kivapppowerresponse.h"
#include "appshell/kivupdatetabpage.h"
#include "appshell/mainwindownavigator.h"
#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelappsplashscreen.h"
#include "appshell/tavrimelapptraymenu.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using ShellTest::ShellDoubles;

namespace {

const QString Settings = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n  <KivProcessList/>\n  <Kiv3rdPartyInterfaces>\n"
    "    <Kiv3rdPartyInterface name=\"Chroma\" title=\"Chroma mode\" icon=\":/c.png\" cover_logo=\"\" ctrlflag=\"8\"/>\n"
    "    <Kiv3rdPartyInterface name=\"Wolf\" title=\"Wolf mode\" icon=\":/w.png\" cover_logo=\"\" ctrlflag=\"32\"/>\n"
    "  </Kiv3rdPartyInterfaces>\n</TavrimelHub>\n");

// One light that plays Chroma (in zone A) and the plug-in mode 32, nothing else.
const QString LightId = QStringLiteral("player");

SceneTest::Light playerLight()
{
    SceneTest::Light light{LightId};
    light.allowCtrl = 1 | 8 | 32;
    return light;
}

KivShortcutMenuButton *shortcut(TavrimelAppTrayMenu *menu, int ctrlFlag)
{
    for (KivShortcutMenuButton *button : menu->shortcutButtons()) {
        if (button->ctrlFlag() == ctrlFlag)
            return button;
    }
    return nullptr;
}

QList<int> checkedShortcuts(TavrimelAppTrayMenu *menu)
{
    QList<int> checked;
    for (KivShortcutMenuButton *button : menu->shortcutButtons()) {
        if (button->isChecked())
            checked.append(button->ctrlFlag());
    }
    return checked;
}

// The run manager as the tray menu sees it: which modes were started and stopped.
class RecordedModes : public IKivAppPlayingModes, public IKivAppModeHolder
{
public:
    bool startPlaying(int ctrlFlag, bool) override
    {
        started.append(ctrlFlag);
        mode = ctrlFlag;
        return true;
    }
    bool stopPlaying(int ctrlFlag, bool) override
    {
        stopped.append(ctrlFlag);
        mode = 1;
        return true;
    }
    bool hasPlayingDevices(int) override { return true; }
    void checkAppModeStartup() override {}
    int getAppMode() const override { return mode; }
    void setAppMode(int m) override { mode = m; }

    QList<int> started;
    QList<int> stopped;
    int mode = 1;
};

// A tray icon as trays draw it: a right click opens the menu where the tray puts it, some on the
// press, some on the release. Its own window keeps the pointer between the two, as X does.
class StandInTrayIcon : public QWidget
{
public:
    StandInTrayIcon(QMenu *menu, bool opensOnPress)
        : menu(menu), opensOnPress(opensOnPress)
    {
        setFixedSize(24, 24);
    }

    // Where the tray puts the menu's top-left for a click at a global point.
    QPoint menuPlace;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (opensOnPress && event->button() == Qt::RightButton)
            menu->popup(menuPlace);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!opensOnPress && event->button() == Qt::RightButton)
            menu->popup(menuPlace);
    }

private:
    QMenu *const menu;
    const bool opensOnPress;
};

// The centre of a row of the menu, in the menu's coordinates.
QPoint centreIn(const QWidget *row, const QWidget *menu)
{
    return row->mapTo(menu, row->rect().center());
}

} // namespace

class TstTavrimelAppShell : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ShellTest::clearQuitRequest(); }

    // Restart code: the splash shows and the show type starts over at 1. A tray click before
    // readiness brings the splash back; a middle click does nothing. The stop step runs once.
    void splashBeforeReadiness()
    {
        ShellDoubles doubles;
        ShellTest::ShellRig rig(Settings, {});
        KivQtCommonLib::TavrimelConfig::setFirstStart(false);
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(window.startRunMgr(AppRestartExitCode));
        QVERIFY(app.splashWindow() && app.splashWindow()->isVisible());
        QCOMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(), int(TavrimelApp::ShowTypeShown));
        QVERIFY(window.startRunMgr(0));
        QVERIFY(!window.isVisible());
        QVERIFY(window.canCheckSingleton());

        window.onAppNoticeCrash();
        QVERIFY(!app.splashWindow());
        window.tray_activated(QSystemTrayIcon::MiddleClick);
        QVERIFY(!app.splashWindow());
        window.trayIconClick();
        QVERIFY(app.splashWindow() && app.splashWindow()->isVisible());
        QVERIFY(!window.isVisible());
        window.tray_activated(QSystemTrayIcon::Trigger);
        QVERIFY(app.splashWindow());

        window.trayAction_exitClick();
        QVERIFY(window.runManager()->isStopRequested());

        window.excuteStopApp();
        QVERIFY(!getTavrimelAppRunMgr());
        QVERIFY(!app.splashWindow());
        QVERIFY(!app.systemTrayIcon());
        QVERIFY(!window.canCheckSingleton());
        window.excuteStopApp();
    }

    // Ready: the pages are built, Home is shown, the splash is gone; the navigator and the
    // options of a mode switch pages; the window's answers keep the watchdog quiet.
    void readyWindowAndPages()
    {
        // Checks are quick, but the window's answers may be late on a loaded machine: only a
        // window silent for seconds counts as hung here.
        KivAppWatchdogTimings timings = ShellDoubles::shortTimings();
        timings.statusIntervalMs = 1000;
        ShellDoubles doubles(timings);
        ShellTest::ShellRig rig(Settings, {playerLight()});
        QVERIFY(rig.bridgeReady);
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(rig.startReady(app));
        QVERIFY(window.isVisible());
        QVERIFY(!app.splashWindow());
        QCOMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(), int(TavrimelApp::ShowTypeShown));
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(window.homePageWidget()));
        QCOMPARE(window.navigatorBar()->selectedName(), QStringLiteral("PAGENAME_HOME"));
        QCOMPARE(doubles.parts.pages.size(), 3);
        for (const QPointer<ShellTest::TestPage> &page : doubles.parts.pages)
            QCOMPARE(page->shows, 1);
        QVERIFY(doubles.parts.sceneStrip->refreshes >= 1);

        window.navigatorBar()->select(QStringLiteral("PAGENAME_ABOUT"));
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(doubles.parts.pages.at(2)));
        window.onNavigatorSelectedChanged(QStringLiteral("PAGENAME_NOWHERE"));
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(doubles.parts.pages.at(2)));
        emit doubles.parts.sceneStrip->btnAddSceneClicked();
        QTRY_COMPARE(window.currentPage(), static_cast<QWidget *>(doubles.parts.pages.at(0)));
        QCOMPARE(window.navigatorBar()->selectedName(), QStringLiteral("PAGENAME_SCENE"));

        window.onNeedOptionPlayingCtrl(8);
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(doubles.parts.pages.at(1)));
        QCOMPARE(doubles.parts.pages.at(1)->optionDialogs, QList<int>{8});
        window.onNeedOptionPlayingCtrl(2);
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(window.homePageWidget()));
        QCOMPARE(doubles.parts.desktopCard->edits, 1);
        QCOMPARE(doubles.parts.audioCard->edits, 0);
        window.onNeedOptionPlayingCtrl(1);
        QCOMPARE(window.currentPage(), static_cast<QWidget *>(doubles.parts.pages.at(0)));
        QCOMPARE(window.navigatorBar()->selectedName(), QStringLiteral("PAGENAME_SCENE"));

        emit doubles.parts.devicePanel->deviceCountChanged();
        QTRY_COMPARE(doubles.parts.desktopCard->playRefreshes, 1);
        QCOMPARE(doubles.parts.audioCard->playRefreshes, 1);

        window.setWindowState(TavrimelApp::ShowTypeHidden);
        window.setWindowState(TavrimelApp::ShowTypeNone);
        QVERIFY(window.isVisible());
        QCOMPARE(window.runManager()->runOptionCache()->getMainWindowShowType(), int(TavrimelApp::ShowTypeShown));

        // Twenty more checks answered by the window: no crash code.
        const int answeredUntil = 20 * ShellDoubles::shortTimings().checkIntervalMs;
        QTest::qWait(answeredUntil);
        QVERIFY(doubles.dialogs.crashNotices.isEmpty());

        // The stop step's slot takes the whole shell down; the window itself stays.
        QVERIFY(QMetaObject::invokeMethod(&window, "deleteUI"));
        QVERIFY(!window.navigatorBar());
        QVERIFY(!window.homePageWidget());
        QVERIFY(!window.mainFrameWidget());
        QVERIFY(!window.coverHost());
        QVERIFY(!window.currentPage());
        for (const QPointer<ShellTest::TestPage> &page : doubles.parts.pages)
            QVERIFY(page.isNull());
    }

    // An About page made with its parent alone, once the shell has started, has the shell's
    // Update tab and its button, as the page the main window makes.
    void aboutPageFromItsParentHasTheUpdateTab()
    {
        ShellDoubles doubles;
        ShellTest::ShellRig rig(Settings, {});
        TavrimelAppMainWindow window;
        QVERIFY(window.startRunMgr(0));
        QWidget holder;
        KivAppAboutPage page(&holder);
        page.onPageShow();
        QStringList tabs;
        for (BaseTabPage *tab : page.tabPages())
            tabs << tab->pageName();
        const QStringList partTabs{QStringLiteral("FAQ"), QStringLiteral("Configration"), QStringLiteral("UPDATE"),
                                   QStringLiteral("ABOUT")};
        QCOMPARE(tabs, partTabs);
        QVERIFY(qobject_cast<KivUpdateTabPage *>(page.tabPages().at(2)));
        QStringList buttons;
        for (GuiNavigatorButton *button : page.navigator()->buttons())
            buttons << button->name();
        QCOMPARE(buttons, partTabs);
    }

    // The tray's shortcuts follow the playing mode: a click starts a mode and unchecks the
    // others, a click on the playing one stops it, a mode that cannot play stays unchecked.
    void trayShortcuts()
    {
        ShellDoubles doubles;
        ShellTest::ShellRig rig(Settings, {playerLight()});
        QVERIFY(rig.bridgeReady);
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(rig.startReady(app));
        TavrimelAppRunMgr *runMgr = window.runManager();
        KivAppChromaGroupRunCache *zones = runMgr->runOptionCache()->getChromaGroupRunCache();
        zones->setDeviceRefChromaGroup(LightId, QList<int>{0}, QStringLiteral("A"));
        TavrimelAppTrayMenu *menu = app.systemTrayMenu();
        QCOMPARE(menu->size(), QSize(TavrimelAppTrayMenu::Width, TavrimelAppTrayMenu::Height));
        QCOMPARE(menu->shortcutButtons().size(), 4);

        const auto click = [&](int ctrlFlag) {
            QTest::mouseClick(shortcut(menu, ctrlFlag), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        click(8);
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 8);
        QCOMPARE(checkedShortcuts(menu), QList<int>{8});
        QTRY_VERIFY(window.coverHost()->isAncestorOf(runMgr->getPlayingCover()));

        click(32);
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 32);
        QCOMPARE(checkedShortcuts(menu), QList<int>{32});
        QCOMPARE(runMgr->getPlayingCoverCtrlFlag(), 32);

        click(32);
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);
        QVERIFY(!runMgr->hasPlayingCover());
        QVERIFY(checkedShortcuts(menu).isEmpty());

        // No light for desktop capture: asked, declined, unchecked.
        whenModalShown<KivMessageBox>([](KivMessageBox *box, AppDialog *) { box->onBtnRejectClicked(); });
        click(2);
        QVERIFY(checkedShortcuts(menu).isEmpty());
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);

        runMgr->runOptionCache()->setAppMode(32);
        menu->refreshAppShortcut();
        QCOMPARE(checkedShortcuts(menu), QList<int>{32});
        runMgr->runOptionCache()->setAppMode(1);

        // The autostart switch writes the user's autostart entry; opening the menu reads it.
        QVERIFY(!getAppAutoStartup());
        menu->autoRunSwitch()->click();
        QVERIFY(getAppAutoStartup());
        setAppAutoStartup(false);
        menu->refreshAppStartRun();
        QVERIFY(!menu->autoRunSwitch()->isChecked());
        QVERIFY(!getAppAutoStartup());
        QVERIFY(menu->autoRunFontPixelSize() <= 14);
    }

    // The right click that opens the tray menu is no click on it, wherever the menu lies under the
    // pointer and whether the tray opens it on the press or on the release. A click that goes down
    // and up on the menu runs what lies under it; the menu stays, but for Exit.
    void trayMenuClicks_data()
    {
        QTest::addColumn<bool>("opensOnPress");
        QTest::addColumn<QString>("underPointer");
        for (const bool onPress : {true, false}) {
            const char *opening = onPress ? "opened on the press" : "opened on the release";
            for (const char *row : {"shortcut", "autostart", "exit"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 under the pointer").arg(QLatin1String(opening), QLatin1String(row))))
                    << onPress << QString::fromLatin1(row);
        }
    }

    void trayMenuClicks()
    {
        QFETCH(bool, opensOnPress);
        QFETCH(QString, underPointer);
        setAppAutoStartup(false);
        RecordedModes modes;
        TavrimelAppTrayMenu menu(nullptr, [&modes]() -> IKivAppPlayingModes * { return &modes; },
                                 [&modes]() -> IKivAppModeHolder * { return &modes; });
        QSignalSpy exits(&menu, &TavrimelAppTrayMenu::exitAppClicked);
        // Shown once, so that its rows have their places.
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.hide();
        KivShortcutMenuButton *chroma = shortcut(&menu, 8);
        const QHash<QString, QPoint> rows{{QStringLiteral("shortcut"), centreIn(chroma, &menu)},
                                          {QStringLiteral("autostart"), centreIn(menu.autoRunSwitch(), &menu)},
                                          {QStringLiteral("exit"), centreIn(menu.exitButton(), &menu)}};

        StandInTrayIcon icon(&menu, opensOnPress);
        icon.move(500, 300);
        icon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&icon));
        const QPoint click = icon.rect().center();
        icon.menuPlace = icon.mapToGlobal(click) - rows.value(underPointer);
        QTest::mousePress(icon.windowHandle(), Qt::RightButton, Qt::NoModifier, click);
        QTest::mouseRelease(icon.windowHandle(), Qt::RightButton, Qt::NoModifier, click);
        QCoreApplication::processEvents();
        QVERIFY2(menu.isVisible(), "the opening click closed the menu");
        QCOMPARE(menu.geometry().topLeft(), icon.menuPlace);
        QVERIFY(modes.started.isEmpty() && modes.stopped.isEmpty());
        QVERIFY(checkedShortcuts(&menu).isEmpty());
        QVERIFY(!menu.autoRunSwitch()->isChecked());
        QVERIFY(!getAppAutoStartup());
        QCOMPARE(exits.count(), 0);

        // Clicks on the menu itself, as a person makes them once it shows.
        const auto clickAt = [&](const QPoint &at) {
            QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
        };
        clickAt(rows.value(QStringLiteral("shortcut")));
        QCOMPARE(modes.started, QList<int>{8});
        QCOMPARE(checkedShortcuts(&menu), QList<int>{8});
        QVERIFY(menu.isVisible());
        clickAt(rows.value(QStringLiteral("autostart")));
        QVERIFY(menu.autoRunSwitch()->isChecked());
        QVERIFY(getAppAutoStartup());
        QVERIFY(menu.isVisible());
        QCOMPARE(exits.count(), 0);
        clickAt(rows.value(QStringLiteral("exit")));
        QCOMPARE(exits.count(), 1);
        // A click that goes down on the menu and ends on Exit is a click on Exit too.
        QTest::mousePress(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, rows.value(QStringLiteral("shortcut")));
        QTest::mouseRelease(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, rows.value(QStringLiteral("exit")));
        QCOMPARE(exits.count(), 2);
        QCOMPARE(modes.started, QList<int>{8});
        QCOMPARE(modes.stopped, QList<int>{8});
        menu.hide();
        setAppAutoStartup(false);
    }

    void powerResponses_data()
    {
        QTest::addColumn<KivAppPowerEvent>("event");
        QTest::addColumn<bool>("waitIdle");
        QTest::addColumn<int>("lidOpen");
        QTest::addColumn<int>("monitorOn");
        QTest::addColumn<bool>("sleep");
        QTest::addColumn<bool>("resume");
        QTest::addColumn<bool>("reapply");
        QTest::newRow("lid open") << KivAppPowerEvent::LidOpen << true << 1 << -1 << false << false << false;
        QTest::newRow("lid closed") << KivAppPowerEvent::LidClosed << true << 0 << -1 << false << false << false;
        QTest::newRow("display off") << KivAppPowerEvent::DisplayOff << true << -1 << 0 << false << false << false;
        QTest::newRow("display on, waiting") << KivAppPowerEvent::DisplayOn << false << -1 << 1 << false << false << false;
        QTest::newRow("display on, ready") << KivAppPowerEvent::DisplayOn << true << -1 << 1 << false << false << true;
        QTest::newRow("display dimmed") << KivAppPowerEvent::DisplayDimmed << true << -1 << 1 << false << false << false;
        QTest::newRow("suspend") << KivAppPowerEvent::Suspend << true << -1 << -1 << true << false << false;
        QTest::newRow("resume") << KivAppPowerEvent::Resume << true << -1 << -1 << false << true << false;
    }

    void powerResponses()
    {
        QFETCH(KivAppPowerEvent, event);
        QFETCH(bool, waitIdle);
        QFETCH(int, lidOpen);
        QFETCH(int, monitorOn);
        QFETCH(bool, sleep);
        QFETCH(bool, resume);
        QFETCH(bool, reapply);
        const KivAppPowerResponse response = powerResponse(event, waitIdle);
        QCOMPARE(response.lidOpen, lidOpen);
        QCOMPARE(response.monitorOn, monitorOn);
        QCOMPARE(response.sleep, sleep);
        QCOMPARE(response.resume, resume);
        QCOMPARE(response.reapplyShowType, reapply);
        QVERIFY(!response.logText.isEmpty());
    }

    // Power events reach the run manager through the window; a display that comes on during the
    // start-up wait leaves the window alone.
    void powerEventsThroughWindow()
    {
        ShellDoubles doubles;
        ShellTest::ShellRig rig(Settings, {playerLight()});
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(app.start(0));
        app.onPowerEvent(KivAppPowerEvent::DisplayOn);
        QVERIFY(!window.isVisible());
        app.onPowerEvent(KivAppPowerEvent::Suspend);
        QVERIFY(window.runManager()->runOptionCache()->isSystemSleep());
        QVERIFY(!window.canCheckSingleton());
        app.onPowerEvent(KivAppPowerEvent::Resume);
        QVERIFY(!window.runManager()->runOptionCache()->isSystemSleep());
        QVERIFY(window.canCheckSingleton());
    }

    // A watchdog pass that overruns its limit reaches the crash notice through the check timer.
    void checkTimerRaises1000()
    {
        KivAppWatchdogTimings timings = ShellDoubles::shortTimings();
        timings.checkIntervalMs = 0;
        timings.passSleepMs = 600000;
        ShellDoubles doubles(timings);
        doubles.clock.freeze();
        ShellTest::ShellRig rig(Settings, {playerLight()});
        TavrimelAppMainWindow window;
        QVERIFY(window.startRunMgr(0));
        QTest::qWait(5 * timings.checkTimerMs);
        QVERIFY(doubles.dialogs.crashNotices.isEmpty());
        doubles.clock.advance(timings.watchdogStuckMs + 1);
        QTRY_COMPARE(doubles.dialogs.crashNotices, QList<int>{TavrimelAppRunMgr::CrashCodeWatchdogStuck});
    }

    // The capture program went away with half a list sent: the list of its next connection is
    // taken whole, nothing of the old connection's tail is put in front of it.
    void screenListAfterReconnect()
    {
        ShellDoubles doubles;
        ShellTest::ShellRig rig(Settings, {});
        QLocalServer server;
        QVERIFY(server.listen(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_SCREENINFOS"))));
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(app.start(0));
        KivAppDesktopCaptureRectEditCache *edit = window.runManager()->runOptionCache()->getDesktopCaptureEditCache();
        const auto nextClient = [&server]() -> QLocalSocket * {
            return QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 30000) ? server.nextPendingConnection()
                                                                                         : nullptr;
        };

        QLocalSocket *first = nextClient();
        QVERIFY2(first, "the program did not connect to the screen list server within 30 s");
        const QRect firstScreen(0, 0, 1920, 1080);
        first->write(CaptureTest::screenListMessage({firstScreen}));
        QTRY_COMPARE_WITH_TIMEOUT(edit->getScreenRects(), QList<QRect>{firstScreen}, 30000);
        const QByteArray cut = CaptureTest::screenListMessage({QRect(0, 0, 2560, 1440)});
        first->write(cut.left(cut.size() / 2));
        first->flush();
        first->disconnectFromServer();

        QLocalSocket *second = nextClient();
        QVERIFY2(second, "the program did not connect again within 30 s");
        const QRect nextScreen(0, 0, 1280, 720);
        second->write(CaptureTest::screenListMessage({nextScreen}));
        QTRY_COMPARE_WITH_TIMEOUT(edit->getScreenRects(), QList<QRect>{nextScreen}, 30000);
    }

    void cardSizes_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("scenes");
        QTest::addColumn<QSize>("card");
        // Height bound: h = 832 - 180 - 136 = 516.
        QTest::newRow("default window") << QSize(1600, 832) << 440 << 180 << QSize(377, 516);
        // Width bound: b = (1200 - 440 - 160) / 2 = 300.
        QTest::newRow("narrow, tall") << QSize(1200, 900) << 440 << 180 << QSize(300, 410);
        QTest::newRow("no panel") << QSize(1600, 832) << 0 << 180 << QSize(377, 516);
        QTest::newRow("odd sizes") << QSize(1333, 777) << 440 << 170 << QSize(344, 471);
    }

    void cardSizes()
    {
        QFETCH(QSize, page);
        QFETCH(int, panel);
        QFETCH(int, scenes);
        QFETCH(QSize, card);
        QCOMPARE(KivAppHomePage::cardSize(page.width(), page.height(), panel, scenes), card);
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    QApplication app(argc, argv);
    TstTavrimelAppShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimelappshell.moc"
