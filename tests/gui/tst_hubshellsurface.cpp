// The program shell's surface as its callers and subclasses use it: every operation with its
// signature, the classes made with their arguments, and the signals and slots of the window,
// the run manager and the tray menu in their meta-object order, each one connectable by name.

#include "appshell/kivupdatetabpage.h"
#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelappsplashscreen.h"
#include "appshell/tavrimelapptraymenu.h"
#include "appshell/tavrimelappupdater.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "processdaemon/tavrimellinuxprocessmgr.h"
#include "processdaemon/tavrimellinuxservicemgr.h"
#include "processdaemon/tavrimelprocessdaemon.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QMetaMethod>
#include <QtTest>

#include <iterator>
#include <type_traits>

using namespace TavrimelApp;

namespace {

// The class's own methods (signals and slots) from the first one on, by name.
QStringList ownMethods(const QMetaObject &meta, int count)
{
    // methodOffset skips the inherited methods. The moc lists signals before slots, each in the
    // order of declaration, so the result shows a reordering as well as a rename. The list stops
    // at count: a caller that passes just the number it expects does not notice methods added
    // after them.
    QStringList names;
    for (int i = meta.methodOffset(); i < meta.methodCount() && names.size() < count; ++i)
        names.append(QString::fromLatin1(meta.method(i).methodSignature()));
    return names;
}

// Each named method is found and connectable: a signal to a slot of the same object.
bool hasMethod(const QMetaObject &meta, const char *signature)
{
    // The signature is normalized first, so spaces and const references in it do not matter. The
    // lookup includes base classes and does not tell a signal from a slot.
    return meta.indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

// Reaches the window's native-event handler, which its subclasses override.
class WindowProbe : public TavrimelAppMainWindow
{
public:
    using TavrimelAppMainWindow::nativeEvent;
};

// A window that notes the geometry its borders hand it, taken by value.
class PlacedWindow : public TavrimelAppMainWindow
{
public:
    // The geometry is noted before it is passed on, and the base still places the window, so the
    // probe behaves as the real window does.
    void applyWindowGeometry(QRect geometry) override
    {
        applied << geometry;
        TavrimelAppMainWindow::applyWindowGeometry(geometry);
    }
    QList<QRect> applied;
};

// Reaches the base process manager's own start of a program.
class ProcessMgrProbe : public TavrimelLinuxProcessMgr
{
public:
    bool startDetached(const QString &program, const QStringList &arguments, qint64 *pid)
    {
        // The qualified name bypasses virtual dispatch, so the base class's version runs even
        // where the Linux manager overrides it. The probe still derives from the Linux manager,
        // which gives it a concrete class to be made from.
        return TavrimelProcessMgr::startWinProcess(program, arguments, pid);
    }
};

// A platform class that overrides what the base lists for it and nothing else.
class ThreeOverridesProcessMgr : public TavrimelProcessMgr
{
protected:
    // The bodies do nothing; what counts is that these three are enough. One more pure virtual
    // function in the base would leave this class abstract and stop the build at the static_assert
    // in supervision.
    bool startWinProcess(const QString &, const QStringList &, qint64 *) override { return false; }
    bool stopProcess(KivProcessInfo &) override { return true; }
    KivProcessStatusInfo *sampleProcessStatus(qint64) override { return nullptr; }
};

} // namespace

// Much of this test is done by the compiler: storing a function's address in a pointer of a
// spelled-out type no longer builds once its result, arguments or constness stop matching. The
// checks at run time cover what the compiler cannot see, which is the order in the meta-object and
// the connections made by name. The objects are made on the stack inside each test, so none is
// handed from one slot to the next.
class TstHubShellSurface : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowOperations()
    {
        // Callers rely on these exact shapes, so a changed argument type shows here as a build
        // error even where an implicit conversion would hide it at the call.
        bool (TavrimelAppMainWindow::*startRunMgr)(int) = &TavrimelAppMainWindow::startRunMgr;
        void (TavrimelAppMainWindow::*setWindowState)(int) = &TavrimelAppMainWindow::setWindowState;
        bool (TavrimelAppMainWindow::*setTranslation)(int) = &TavrimelAppMainWindow::setTranslation;
        void (TavrimelAppMainWindow::*trayActivated)(QSystemTrayIcon::ActivationReason) =
            &TavrimelAppMainWindow::tray_activated;
        QString (TavrimelAppMainWindow::*singletonName)() = &TavrimelAppMainWindow::singletonName;
        qint64 (TavrimelAppMainWindow::*singletonProcessId)() = &TavrimelAppMainWindow::singletonProcessId;
        bool (TavrimelAppMainWindow::*canCheckSingleton)() = &TavrimelAppMainWindow::canCheckSingleton;
        // The address is named through WindowProbe because only there is the handler public. The
        // using-declaration adds no new function, so the pointer still belongs to the window's
        // side and fits this type.
        bool (TavrimelAppMainWindow::*nativeEvent)(const QByteArray &, void *, long *) = &WindowProbe::nativeEvent;
        using Step = void (TavrimelAppMainWindow::*)();
        // The shared element type holds each step to no arguments and no result.
        const QList<Step> steps{&TavrimelAppMainWindow::onNeedShowSplashWindow, &TavrimelAppMainWindow::onAppReadyed,
                                &TavrimelAppMainWindow::onAppNoticeCrash,       &TavrimelAppMainWindow::sendAppStatus,
                                &TavrimelAppMainWindow::excuteStopApp,          &TavrimelAppMainWindow::deleteUI,
                                &TavrimelAppMainWindow::trayIconClick,          &TavrimelAppMainWindow::trayAction_exitClick,
                                &TavrimelAppMainWindow::onCheckTimerTick,       &TavrimelAppMainWindow::onSingletonCheckRequested,
                                &TavrimelAppMainWindow::onNeedStopProcess};
        // The address of a member function is not null, so this cannot fail by itself; it uses the
        // pointers, which would otherwise be reported as unused variables.
        QVERIFY(startRunMgr && setWindowState && setTranslation && trayActivated && singletonName && singletonProcessId
                && canCheckSingleton && nativeEvent);
        QCOMPARE(steps.size(), 11);
        static_assert(std::is_base_of<KivQtCommonLib::IQtSingletonChecker, TavrimelAppMainWindow>::value,
                      "the window answers the single-instance checker");
        static_assert(std::is_default_constructible<TavrimelAppMainWindow>::value, "main makes the window");

        // Made, then ended without a start: the stop step finds nothing to do.
        TavrimelAppMainWindow window;
        // A window that was not started declines the single-instance check, yet already answers
        // with its name.
        QVERIFY(!window.canCheckSingleton());
        QCOMPARE(window.singletonName(), QStringLiteral("TavrimelHub"));
    }

    // A drag of the right border reaches the window's own placement step with the new geometry.
    void borderDragReachesTheWindow()
    {
        constexpr int RightBorder = 2;
        PlacedWindow window;
        window.setGeometry(100, 100, 1300, 900);
        // The call enters through the border container's base class and has to come back through
        // the virtual applyWindowGeometry, where PlacedWindow notes it.
        KivAppWindowBorderContainer &borders = window;
        // QRect's right edge is left + width - 1, here 100 + 1300 - 1 = 1399. The drag goes to
        // 1499, which from a left edge of 100 is a width of 1400. The height stays at 900, so the
        // 500 of the pointer's y has no effect.
        borders.onBorderMoved(RightBorder, QPoint(window.geometry().right() + 100, 500));
        // One entry is expected, so a move places the window once, and the plain setGeometry above
        // must not pass through the same step.
        QCOMPARE(window.applied, (QList<QRect>{QRect(100, 100, 1400, 900)}));
    }

    // No signal of its own; the nineteen slots in the order the run manager and tray connect
    // them by.
    void mainWindowSlots()
    {
        const QStringList expected{QStringLiteral("setWindowState(int)"),
                                QStringLiteral("setCoverShowState(bool)"),
                                QStringLiteral("onNeedOptionPlayingCtrl(int)"),
                                QStringLiteral("setTranslation(int)"),
                                QStringLiteral("onNeedShowSplashWindow()"),
                                QStringLiteral("onAppReadyed()"),
                                QStringLiteral("onAppNoticeCrash()"),
                                QStringLiteral("sendAppStatus()"),
                                QStringLiteral("excuteStopApp()"),
                                QStringLiteral("deleteUI()"),
                                QStringLiteral("tray_activated(QSystemTrayIcon::ActivationReason)"),
                                QStringLiteral("trayIconClick()"),
                                QStringLiteral("trayAction_exitClick()"),
                                QStringLiteral("onNavigatorSelectedChanged(QString)"),
                                QStringLiteral("onBtnCloseClicked()"),
                                QStringLiteral("onBtnMinmunClicked()"),
                                QStringLiteral("onBtnMaxmumClicked()"),
                                QStringLiteral("onNeedSwitchScenePage()"),
                                QStringLiteral("onCheckTimerTick()")};
        const QMetaObject &meta = TavrimelAppMainWindow::staticMetaObject;
        // Exactly as many names are asked for as are expected, so slots added after the last one
        // pass, while one inserted or moved among them fails. The loop below covers the added ones
        // too and refuses a signal at any place.
        QCOMPARE(ownMethods(meta, expected.size()), expected);
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            QVERIFY2(meta.method(i).methodType() != QMetaMethod::Signal, meta.method(i).methodSignature().constData());
    }

    void runManagerOperations()
    {
        // Constructed with the previous exit code alone.
        TavrimelAppRunMgr runMgr(0);
        // Constructing the object is enough for the accessor to return it; there is no separate
        // step to register it.
        QCOMPARE(getTavrimelAppRunMgr(), &runMgr);
        TavrimelAppRunMgr *(*accessor)() = &getTavrimelAppRunMgr;
        bool (TavrimelAppRunMgr::*startPlaying)(int, bool) = &TavrimelAppRunMgr::startPlaying;
        // stopPlaying is overloaded, and the pointer's type picks the form: with the flag here,
        // with the int alone on the next line. Were either form dropped, its line would not build.
        bool (TavrimelAppRunMgr::*stopPlaying)(int, bool) = &TavrimelAppRunMgr::stopPlaying;
        bool (TavrimelAppRunMgr::*stopPlayingAll)(int) = &TavrimelAppRunMgr::stopPlaying;
        bool (TavrimelAppRunMgr::*hasPlayingDevices)(int) = &TavrimelAppRunMgr::hasPlayingDevices;
        void (TavrimelAppRunMgr::*checkAppModeStartup)() = &TavrimelAppRunMgr::checkAppModeStartup;
        void (TavrimelAppRunMgr::*onSystemSleep)() = &TavrimelAppRunMgr::onSystemSleep;
        void (TavrimelAppRunMgr::*onSystemResume)() = &TavrimelAppRunMgr::onSystemResume;
        bool (TavrimelAppRunMgr::*isDaemonWaitIdle)() const = &TavrimelAppRunMgr::isDaemonWaitIdle;
        bool (TavrimelAppRunMgr::*isStopRequested)() const = &TavrimelAppRunMgr::isStopRequested;
        void (TavrimelAppRunMgr::*setStopRequested)(bool) = &TavrimelAppRunMgr::setStopRequested;
        bool (TavrimelAppRunMgr::*hasPlayingCover)() const = &TavrimelAppRunMgr::hasPlayingCover;
        IMainWindowStackedContent *(TavrimelAppRunMgr::*getPlayingCover)() const = &TavrimelAppRunMgr::getPlayingCover;
        QVERIFY(accessor && startPlaying && stopPlaying && stopPlayingAll && hasPlayingDevices && checkAppModeStartup
                && onSystemSleep && onSystemResume && isDaemonWaitIdle && isStopRequested && setStopRequested
                && hasPlayingCover && getPlayingCover);

        // The three cache getters are const but return pointers to non-const caches, so a caller
        // holding a const run manager can still change what they hold.
        KivAppDesktopCapturerRectRunCahce *(TavrimelAppRunMgr::*rectCache)() const =
            &TavrimelAppRunMgr::getDesktopCapturerRectRunCache;
        KivAppAudioCapturerEditCache *(TavrimelAppRunMgr::*audioCache)() const = &TavrimelAppRunMgr::getAudioCapturerEditCache;
        KivAppChromaGroupRunCache *(TavrimelAppRunMgr::*chromaCache)() const = &TavrimelAppRunMgr::getChromaGroupRunCache;
        // The getters and setters stand in the same order in both arrays, five of each, so a new
        // option belongs at the same place in both.
        int (TavrimelAppRunMgr::*getInt[])() const = {&TavrimelAppRunMgr::getAppMode, &TavrimelAppRunMgr::getAppModeStartup,
                                                      &TavrimelAppRunMgr::getMainWindowShowType,
                                                      &TavrimelAppRunMgr::getMainWindowShowTypeStartup,
                                                      &TavrimelAppRunMgr::getDesktopCaptureSpeed};
        void (TavrimelAppRunMgr::*setInt[])(int) = {&TavrimelAppRunMgr::setAppMode, &TavrimelAppRunMgr::setAppModeStartup,
                                                    &TavrimelAppRunMgr::setMainWindowShowType,
                                                    &TavrimelAppRunMgr::setMainWindowShowTypeStartup,
                                                    &TavrimelAppRunMgr::setDesktopCaptureSpeed};
        QString (TavrimelAppRunMgr::*getSceneId)() const = &TavrimelAppRunMgr::getSceneIdStartup;
        // The scene id is taken by value, as the window geometry is below. A change to a const
        // reference would leave ordinary calls working but break this line.
        void (TavrimelAppRunMgr::*setSceneId)(QString) = &TavrimelAppRunMgr::setSceneIdStartup;
        QRect (TavrimelAppRunMgr::*getGeometry)() const = &TavrimelAppRunMgr::getWindowGeometry;
        void (TavrimelAppRunMgr::*setGeometry)(QRect) = &TavrimelAppRunMgr::setWindowGeometry;
        // These two arrays are not pairs: the sleep state is only read here, and the lid and
        // monitor states are only set. Their counterparts are looked up on the option cache in
        // runOptionCacheFlags.
        bool (TavrimelAppRunMgr::*getBool[])() const = {&TavrimelAppRunMgr::isWindowMaxmum, &TavrimelAppRunMgr::isSystemSleep};
        void (TavrimelAppRunMgr::*setBool[])(bool) = {&TavrimelAppRunMgr::setIsWindowMaxmum, &TavrimelAppRunMgr::setIsLidOpen,
                                                      &TavrimelAppRunMgr::setIsMonitorOn};
        QVERIFY(rectCache && audioCache && chromaCache && getSceneId && setSceneId && getGeometry && setGeometry);
        // The arrays hold 5 + 5 + 2 + 3 = 15 functions, and the 7 added are the single pointers of
        // the check above, which makes 22. An entry added to or taken from an array must change
        // the sum.
        QCOMPARE(int(std::size(getInt) + std::size(setInt) + std::size(getBool) + std::size(setBool)) + 7, 22);
    }

    // The run-option cache's power flags, read and written as the run manager's callers do.
    void runOptionCacheFlags()
    {
        // Only the shapes are checked, and no cache is made. Each getter has its setter at the
        // same index, which the comparison of the two sizes backs up.
        bool (KivAppRunOptionCache::*getFlag[])() const = {&KivAppRunOptionCache::isSystemSleep,
                                                          &KivAppRunOptionCache::isMonitorOn,
                                                          &KivAppRunOptionCache::isLidOpen};
        void (KivAppRunOptionCache::*setFlag[])(bool) = {&KivAppRunOptionCache::setIsSystemSleep,
                                                        &KivAppRunOptionCache::setIsMonitorOn,
                                                        &KivAppRunOptionCache::setIsLidOpen};
        QCOMPARE(int(std::size(getFlag)), int(std::size(setFlag)));
        for (auto get : getFlag)
            QVERIFY(get);
    }

    // The run-option cache's screen signal, named as its users connect it.
    void runOptionCacheScreenSignal()
    {
        void (KivAppRunOptionCache::*screenRectChanged)() = &KivAppRunOptionCache::screenRectChanged;
        QVERIFY(screenRectChanged);
        const QMetaObject &meta = KivAppRunOptionCache::staticMetaObject;
        // indexOfSignal also searches the base classes and gives -1 for an unknown name. An index
        // at or past methodOffset therefore shows both that the signal exists and that this class
        // declares it itself.
        const int index = meta.indexOfSignal("screenRectChanged()");
        QVERIFY(index >= meta.methodOffset());
    }

    // Signals 0 to 7, then slots 8 to 18, with nothing in between.
    void runManagerSignalsAndSlots()
    {
        // The moc would list stopPlaying(int) this way for a default argument too, but here it is
        // an overload of its own, since runManagerOperations takes its address. It has to stay
        // right behind the form with the flag, or the later slots shift.
        const QStringList methods{QStringLiteral("onAppReadyed()"),
                                  QStringLiteral("needShowSplashWindow()"),
                                  QStringLiteral("setMainWindowState(int)"),
                                  QStringLiteral("setPlayingCoverShowState(bool)"),
                                  QStringLiteral("toggleMainWindowMaxmum()"),
                                  QStringLiteral("needOptionPlayingCtrl(int)"),
                                  QStringLiteral("noticeCrashRpt(int)"),
                                  QStringLiteral("onAppStatusCheck()"),
                                  QStringLiteral("startPlaying(int,bool)"),
                                  QStringLiteral("stopPlaying(int,bool)"),
                                  QStringLiteral("stopPlaying(int)"),
                                  QStringLiteral("reciveAppStatusMsg()"),
                                  QStringLiteral("onDesktopScreenChanged()"),
                                  QStringLiteral("onNoticeCrashRpt(int)"),
                                  QStringLiteral("restartDaemonService()"),
                                  QStringLiteral("onSetMainWindowHide()"),
                                  QStringLiteral("onSetMainWindowMinimum()"),
                                  QStringLiteral("onSetMainWindowMaxmum()"),
                                  QStringLiteral("onCtrlPlayingCoverClosed()")};
        const QMetaObject &meta = TavrimelAppRunMgr::staticMetaObject;
        QCOMPARE(ownMethods(meta, methods.size()), methods);
        // The first eight are checked for their kind as well as their name; i counts from the
        // class's own first method, so the offset turns it into the meta-object's index.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(meta.method(meta.methodOffset() + i).methodType(), QMetaMethod::Signal);
    }

    // The run manager's signals reach the window's slots by name, as the start step connects them.
    void runManagerToWindowByName()
    {
        TavrimelAppRunMgr runMgr(0);
        // The window is made after the run manager and so is destroyed before it, which leaves the
        // manager alive through the window's whole life.
        TavrimelAppMainWindow window;
        // SIGNAL and SLOT make strings, so a renamed method still compiles and shows only when
        // connect fails. A slot may take fewer arguments than its signal: noticeCrashRpt(int)
        // drops its number on the way to onAppNoticeCrash().
        const QList<QPair<const char *, const char *>> connections{
            {SIGNAL(needShowSplashWindow()), SLOT(onNeedShowSplashWindow())},
            {SIGNAL(onAppReadyed()), SLOT(onAppReadyed())},
            {SIGNAL(noticeCrashRpt(int)), SLOT(onAppNoticeCrash())},
            {SIGNAL(onAppStatusCheck()), SLOT(sendAppStatus())},
            {SIGNAL(setMainWindowState(int)), SLOT(setWindowState(int))},
            {SIGNAL(setPlayingCoverShowState(bool)), SLOT(setCoverShowState(bool))},
            {SIGNAL(toggleMainWindowMaxmum()), SLOT(onBtnMaxmumClicked())},
            {SIGNAL(needOptionPlayingCtrl(int)), SLOT(onNeedOptionPlayingCtrl(int))}};
        for (const auto &connection : connections) {
            QVERIFY2(QObject::connect(&runMgr, connection.first, &window, connection.second), connection.first);
            // Each pair is undone at once, so a signal emitted later in the loop does not act on
            // the window. The result also confirms that the connection was there to remove.
            QVERIFY(QObject::disconnect(&runMgr, connection.first, &window, connection.second));
        }
        QSystemTrayIcon tray;
        // The names are compared as text, so the enum has to be spelled with its class in both
        // strings.
        QVERIFY(QObject::connect(&tray, SIGNAL(activated(QSystemTrayIcon::ActivationReason)), &window,
                                 SLOT(tray_activated(QSystemTrayIcon::ActivationReason))));
    }

    void trayMenuAndSplash()
    {
        // The menu's parent is the desktop widget; it finds the run manager itself.
        TavrimelAppTrayMenu menu(QApplication::desktop());
        // The first entry is the menu's only signal among these, and the window's connection below
        // uses it; the other five are slots.
        const QStringList methods{QStringLiteral("exitAppClicked()"),
                                  QStringLiteral("refreshAppStartRun()"),
                                  QStringLiteral("refreshAppShortcut()"),
                                  QStringLiteral("trayAction_shortcutClicked(bool,int)"),
                                  QStringLiteral("trayAction_exitClick()"),
                                  QStringLiteral("trayAction_autoRunToggled(bool)")};
        QCOMPARE(ownMethods(TavrimelAppTrayMenu::staticMetaObject, methods.size()), methods);
        // Without a run manager no shortcut is checked.
        menu.refreshAppShortcut();
        for (KivShortcutMenuButton *button : menu.shortcutButtons())
            QVERIFY(!button->isChecked());

        TavrimelAppMainWindow window;
        // The menu has a slot of the same name, so the receiver matters: its exit signal goes to
        // the window's slot and not back to its own.
        QVERIFY(QObject::connect(&menu, SIGNAL(exitAppClicked()), &window, SLOT(trayAction_exitClick())));
        TavrimelAppSplashScreen splash;
        // Without a parent the splash screen is a window of its own, not tied to the main window.
        QVERIFY(!splash.parentWidget());
        QVERIFY(hasMethod(KivShortcutMenuButton::staticMetaObject, "clicked(bool,int)"));
    }

    void updateOperations()
    {
        bool (TavrimelAppUpdater::*checkNeedUpdate)() = &TavrimelAppUpdater::checkNeedUpdate;
        bool (TavrimelAppUpdater::*execUpdateDialog)() = &TavrimelAppUpdater::execUpdateDialog;
        // The accessor's address is taken but not called, so this test neither makes an updater
        // nor starts a check for updates.
        TavrimelAppUpdater *(*accessor)() = &getTavrimelAppUpdater;
        QVERIFY(checkNeedUpdate && execUpdateDialog && accessor);
        // The lookup by name works whatever the slot's access level, where taking its address
        // would need it to be public.
        QVERIFY(hasMethod(KivUpdateTabPage::staticMetaObject, "onBtnUpdateClicked()"));
        QVERIFY(hasMethod(KivUpdateTabPage::staticMetaObject, "updateVersion()"));
    }

    // Supervision: the four slots, the managers made without arguments, and the base manager's
    // own start of a program.
    void supervision()
    {
        const QStringList expected{QStringLiteral("restartDesktopCapturer()"), QStringLiteral("restartDaemonService()"),
                                QStringLiteral("loadConfig()"), QStringLiteral("checkProcess()")};
        // One more name is asked for than expected: a fifth method of the class's own would make
        // the list longer and fail, so here the set of slots is closed.
        QCOMPARE(ownMethods(TavrimelProcessDaemon::staticMetaObject, expected.size() + 1), expected);
        // methodCount includes the inherited methods, so equal counts mean that the base process
        // manager adds no signal or slot to those of QObject.
        QCOMPARE(TavrimelProcessMgr::staticMetaObject.methodCount(), QObject::staticMetaObject.methodCount());
        static_assert(std::is_default_constructible<TavrimelLinuxServiceMgr>::value, "made without arguments");
        static_assert(std::is_constructible<TavrimelLinuxServiceMgr, QObject *>::value, "made with a parent");
        static_assert(std::is_constructible<TavrimelLinuxProcessMgr, QObject *>::value, "made with a parent");
        static_assert(!std::is_abstract<ThreeOverridesProcessMgr>::value, "the three overrides make it concrete");
        ThreeOverridesProcessMgr threeOverrides;
        // Nothing is compared afterwards; the call has to return with overrides that start nothing
        // and hand back a null status.
        threeOverrides.checkProcesses();

        ProcessMgrProbe manager;
        qint64 pid = 0;
        // The program ends at once, so the test looks only at the reported start and the process
        // id. The id begins at 0, which shows if it was not filled in.
        QVERIFY(manager.startDetached(QStringLiteral("/bin/true"), {}, &pid));
        QVERIFY(pid > 0);
    }
};

// The windows, the tray menu and the splash screen are widgets, so this needs the main that makes
// a QApplication and not the guiless one.
QTEST_MAIN(TstHubShellSurface)
#include "tst_hubshellsurface.moc"
