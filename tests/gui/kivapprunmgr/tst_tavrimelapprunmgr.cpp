// The application run manager with its real caches, supervision and bridge: the watchdog's
// checks driven one by one on a stopped test clock, the crash notice, sleep and wake, the
// playing modes and what the device layer asks of it.

#include "capturetestsupport.h"
#include "heldlookup.h"
#include "scenebridge.h"
#include "shelltestsupport.h"
#include "supervisedchild.h"

#include "kiv3rdparty/kivchromaoptiondialog.h"
#include "kiv3rdparty/kivthirdpartyoptiondialogs.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapppowersteps.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "processdaemon/kivsupervisioncrashnotice.h"
#include "kivappkittestsupport.h"
#include "tavrimeldevice/ikivdeviceapphost.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelsceneactioninfo.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "tavrimelappenums.h"
#include "tavrimelconfig.h"
#include "testfiles.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

using namespace TavrimelApp;
using ShellTest::ShellDoubles;

namespace {

const QString PluginSettings = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n  <KivProcessList/>\n  <Kiv3rdPartyInterfaces>\n"
    "    <Kiv3rdPartyInterface name=\"Wolf\" title=\"Wolf mode\" icon=\":/w.png\" cover_logo=\"\" ctrlflag=\"32\"/>\n"
    "  </Kiv3rdPartyInterfaces>\n</TavrimelHub>\n");

const QString ChromaSettings = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n  <KivProcessList/>\n  <Kiv3rdPartyInterfaces>\n"
    "    <Kiv3rdPartyInterface name=\"Chroma\" title=\"Razer Chroma\" icon=\":/c.png\" cover_logo=\"\" ctrlflag=\"8\"/>\n"
    "  </Kiv3rdPartyInterfaces>\n</TavrimelHub>\n");

// The program's own crash notice, the recording doubles for the rest.
class ProgramCrashNotice : public ShellTest::TestShellDialogs
{
public:
    bool runCrashNotice(int crashCode) override
    {
        crashNotices.append(crashCode);
        return notice.runCrashNotice(crashCode);
    }

private:
    KivAppShellDialogs notice;
};

// The run manager under test with the window's side played by the test: the watchdog's
// signals are counted on the GUI thread in the order they were emitted.
class Harness : public QObject
{
public:
    explicit Harness(bool answer, KivAppPortCheck ports = KivAppPortCheck())
    {
        runMgr = std::make_unique<TavrimelAppRunMgr>(0, appRunMgrShell(), std::move(ports));
        connect(runMgr.get(), &TavrimelAppRunMgr::onAppStatusCheck, this, [this, answer] {
            ++checks;
            if (answer && !ready)
                runMgr->reciveAppStatusMsg();
        }, Qt::QueuedConnection);
        connect(runMgr.get(), &TavrimelAppRunMgr::onAppReadyed, this, [this] {
            ready = true;
            readyCheck = checks;
            sceneMgrAtReady = getTavrimelSceneRunMgr() != nullptr;
        }, Qt::QueuedConnection);
        connect(runMgr.get(), &TavrimelAppRunMgr::noticeCrashRpt, this,
                [this](int code) { codes.append({code, checks}); }, Qt::QueuedConnection);
        connect(runMgr->portNotices(), &KivAppPortNotice::portTaken, this, [this] { ++portNotices; },
                Qt::QueuedConnection);
        connect(runMgr->portNotices(), &KivAppPortNotice::portsFree, this, [this] { ++portsFree; },
                Qt::QueuedConnection);
    }
    ~Harness() override { stop(); }

    void stop()
    {
        if (runMgr)
            runMgr->stop();
        runMgr.reset();
    }

    // The capture program's answer the start waits for: one full-HD screen.
    void sendScreenList()
    {
        runMgr->runOptionCache()->getDesktopCaptureEditCache()->onReciveScreenInfoSocketData(
            CaptureTest::screenListMessage({QRect(0, 0, 1920, 1080)}));
    }

    // Moves the stopped clock on by one check period and waits for that check to be reported.
    bool nextCheck(KivAppTestClock &clock)
    {
        const int before = checks;
        clock.advance(appClock()->timings().checkIntervalMs);
        return QTest::qWaitFor([&] { return checks > before; }, 10000);
    }

    std::unique_ptr<TavrimelAppRunMgr> runMgr;
    int checks = 0;
    bool ready = false;
    int readyCheck = 0;
    bool sceneMgrAtReady = false;
    // Code and the check in which it was raised.
    QList<QPair<int, int>> codes;
    int portNotices = 0;
    int portsFree = 0;
};

} // namespace

class TstTavrimelAppRunMgr : public QObject
{
    Q_OBJECT

    std::unique_ptr<SupervisionTest::SettingsFile> settings;

private slots:
    void init()
    {
        settings = std::make_unique<SupervisionTest::SettingsFile>();
        QVERIFY(settings->write({}));
    }

    void cleanup()
    {
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        settings.reset();
        ShellTest::clearQuitRequest();
    }

    // Ready at the fifth check (the first start shows the window), the scene store made on the
    // GUI thread before the window hears of it; then code 1001 fourteen checks after the last
    // answer, and the notice runs once although the code repeats.
    void readyThenSilentWindow()
    {
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge bridge;
        QVERIFY(bridge.start({}));
        Harness harness(true);
        harness.runMgr->start();
        harness.sendScreenList();

        while (!harness.ready && harness.checks < 10)
            QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(harness.ready);
        QCOMPARE(harness.readyCheck, 5);
        QVERIFY(harness.sceneMgrAtReady);
        QCOMPARE(getTavrimelSceneRunMgr()->thread(), QThread::currentThread());
        QVERIFY(harness.runMgr->isDaemonWaitIdle());

        while (harness.codes.size() < 2 && harness.checks < harness.readyCheck + 40)
            QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(harness.codes.size() >= 2);
        QCOMPARE(harness.codes.first(), qMakePair(TavrimelAppRunMgr::CrashCodeWindowSilent, harness.readyCheck + 14));
        QCOMPARE(doubles.dialogs.crashNotices, QList<int>{TavrimelAppRunMgr::CrashCodeWindowSilent});
    }

    void givesUpAtLastCheck_data()
    {
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<int>("code");
        QTest::newRow("bridge ready, no screen list") << true << TavrimelAppRunMgr::CrashCodeNoScreens;
        QTest::newRow("no bridge") << false << TavrimelAppRunMgr::CrashCodeNoBridge;
    }

    void givesUpAtLastCheck()
    {
        QFETCH(bool, bridge);
        QFETCH(int, code);
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge fakeBridge;
        if (bridge)
            QVERIFY(fakeBridge.start({}));
        Harness harness(true);
        harness.runMgr->start();
        if (!bridge)
            harness.sendScreenList();
        for (int i = 0; i < KivAppReadinessCheck::GiveUpChecks + 1; ++i)
            QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(!harness.ready);
        QVERIFY(!harness.codes.isEmpty());
        QCOMPARE(harness.codes.first(), qMakePair(code, int(KivAppReadinessCheck::GiveUpChecks)));
        QCOMPARE(doubles.dialogs.crashNotices, QList<int>{code});
    }

    // Another user holding the discovery port, as the watchdog's probe finds it: bound by
    // nobody else and held by uid 65534 until `taken` is cleared.
    static KivAppPortCheck discoveryHeld(const std::atomic<bool> &taken)
    {
        return KivAppPortCheck([](bool, quint16) { return qint64(65534); },
                               [&taken](bool, quint16 port) { return !(taken && port == KivAppPortCheck::DiscoveryPort); });
    }

    // While a port is taken the give-up waits, however many checks pass, with the port's one
    // notice up; once the port is free it comes at the next check.
    void giveUpWaitsWhileAPortIsTaken()
    {
        ShellDoubles doubles;
        doubles.clock.freeze();
        std::atomic<bool> taken{true};
        Harness harness(true, discoveryHeld(taken));
        harness.runMgr->start();
        harness.sendScreenList();
        for (int i = 0; i < KivAppReadinessCheck::GiveUpChecks + 20; ++i)
            QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(harness.codes.isEmpty());
        QVERIFY(doubles.dialogs.crashNotices.isEmpty());
        QVERIFY(!harness.runMgr->isDaemonWaitIdle());
        QCOMPARE(harness.portNotices, 1);

        taken = false;
        const int freedAt = harness.checks + 1;
        QVERIFY(harness.nextCheck(doubles.clock));
        QTRY_COMPARE(harness.codes, (QList<QPair<int, int>>{{TavrimelAppRunMgr::CrashCodeNoBridge, freedAt}}));
        QCOMPARE(harness.portsFree, 1);
        QCOMPARE(doubles.dialogs.crashNotices, QList<int>{TavrimelAppRunMgr::CrashCodeNoBridge});
    }

    // A first crash code met while the program is quitting for a restart (a new language):
    // the program's own notice is left unanswered, and the restart does not turn into an exit.
    void crashCodeWhileQuittingForARestart()
    {
        ShellDoubles doubles;
        ProgramCrashNotice notices;
        setAppShellDialogs(&notices);
        const auto restore = qScopeGuard([&doubles] { setAppShellDialogs(&doubles.dialogs); });
        Harness harness(true);
        QTimer::singleShot(0, qApp, [&harness] {
            restartApp(QStringLiteral("language"));
            harness.runMgr->onNoticeCrashRpt(TavrimelAppRunMgr::CrashCodeNoBridge);
        });
        QCOMPARE(QCoreApplication::exec(), AppRestartExitCode);
        QCOMPARE(notices.crashNotices, QList<int>{TavrimelAppRunMgr::CrashCodeNoBridge});
    }

    // A taken port holds back only the give-up: what the start needs comes, and it is ready.
    void readyWhileAPortIsTaken()
    {
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge bridge;
        QVERIFY(bridge.start({}));
        std::atomic<bool> taken{true};
        Harness harness(true, discoveryHeld(taken));
        harness.runMgr->start();
        harness.sendScreenList();
        while (!harness.ready && harness.checks < 10)
            QVERIFY(harness.nextCheck(doubles.clock));
        QVERIFY(harness.ready);
        QCOMPARE(harness.readyCheck, 5);
        QCOMPARE(harness.portNotices, 1);
    }

    // The holder lookup of a taken port is not the watchdog pass's work: while it does not answer,
    // the clock may pass the pass's limit without code 1000 coming due. Past the lookup's own
    // bound the port is told without its holder, the checks go on, and the late answer is dropped.
    void slowHolderLookupIsNotTimed()
    {
        ShellDoubles doubles;
        doubles.clock.freeze();
        const KivAppWatchdogTimings timings = appClock()->timings();
        HeldLookup held;
        Harness harness(true, KivAppPortCheck(held.lookup(65534), [](bool, quint16 port) {
                            return port != KivAppPortCheck::DiscoveryPort;
                        }));
        const auto releaseFirst = qScopeGuard([&held] { held.release(); });
        QStringList told;
        connect(harness.runMgr->portNotices(), &KivAppPortNotice::portTaken, &harness,
                [&told](const QString &, const QString &message) { told << message; }, Qt::QueuedConnection);
        harness.runMgr->start();
        doubles.clock.advance(timings.checkIntervalMs);
        QVERIFY2(held.waitForCalls(1), "the lookup at the first check");

        doubles.clock.advance(timings.watchdogStuckMs + 1);
        QVERIFY(!harness.runMgr->isWatchdogPassOverdue());
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(!told.first().contains(QLatin1String("uid")), qPrintable(told.first()));
        QVERIFY(!harness.runMgr->isWatchdogPassOverdue());
        for (int i = 0; i < 3; ++i)
            QVERIFY(harness.nextCheck(doubles.clock));

        held.release();
        QTRY_COMPARE(held.answered(), 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(harness.nextCheck(doubles.clock));
        QCOMPARE(told.size(), 1);
        QCOMPARE(held.calls(), 1);
        QVERIFY(harness.codes.isEmpty());
        QVERIFY(doubles.dialogs.crashNotices.isEmpty());
    }

    // A watchdog pass of exactly the limit is not overdue, one millisecond more is; the first
    // wake without a suspend only restarts the pass timer and clears the sleep flag.
    void passOverdueAndFirstWake()
    {
        KivAppWatchdogTimings timings;
        // One check at once, then a pass that sleeps for the rest of the test.
        timings.checkIntervalMs = 0;
        timings.passSleepMs = 600000;
        ShellDoubles doubles(timings);
        doubles.clock.freeze();
        Harness harness(false);
        harness.runMgr->start();
        QVERIFY(QTest::qWaitFor([&] { return harness.checks == 1; }, 10000));
        doubles.clock.advance(timings.watchdogStuckMs);
        QCOMPARE(harness.runMgr->watchdogPassMs(), timings.watchdogStuckMs);
        QVERIFY(!harness.runMgr->isWatchdogPassOverdue());
        doubles.clock.advance(1);
        QVERIFY(harness.runMgr->isWatchdogPassOverdue());

        harness.runMgr->onSystemResume();
        QCOMPARE(harness.runMgr->watchdogPassMs(), qint64(0));
        QVERIFY(!harness.runMgr->runOptionCache()->isSystemSleep());
    }

    // The run-option cache's options through the run manager: the defaults without a cache
    // (before the start step and after the stop step), the cache's own values while it exists.
    // Supervision's crash codes arrive as the run manager's own signal.
    void optionForwardersAndSupervisionCrashCode()
    {
        ShellDoubles doubles;
        Harness harness(true);
        TavrimelAppRunMgr *runMgr = harness.runMgr.get();
        const auto expectDefaults = [runMgr] {
            QVERIFY(!runMgr->getDesktopCapturerRectRunCache());
            QVERIFY(!runMgr->getAudioCapturerEditCache());
            QVERIFY(!runMgr->getChromaGroupRunCache());
            QCOMPARE(runMgr->getAppMode(), 0);
            QCOMPARE(runMgr->getAppModeStartup(), 0);
            QCOMPARE(runMgr->getMainWindowShowType(), 0);
            QCOMPARE(runMgr->getMainWindowShowTypeStartup(), 0);
            QCOMPARE(runMgr->getSceneIdStartup(), QString());
            QVERIFY(runMgr->getWindowGeometry().isNull());
            QVERIFY(!runMgr->isWindowMaxmum());
            QCOMPARE(runMgr->getDesktopCaptureSpeed(), 2);
            QVERIFY(!runMgr->isSystemSleep());
        };
        const auto setAll = [runMgr] {
            runMgr->setAppMode(8);
            runMgr->setAppModeStartup(4);
            runMgr->setMainWindowShowType(3);
            runMgr->setMainWindowShowTypeStartup(2);
            runMgr->setSceneIdStartup(QStringLiteral("scene-1"));
            runMgr->setWindowGeometry(QRect(10, 20, 1300, 850));
            runMgr->setIsWindowMaxmum(true);
            runMgr->setDesktopCaptureSpeed(3);
            runMgr->setIsLidOpen(true);
            runMgr->setIsMonitorOn(true);
        };
        setAll();
        expectDefaults();

        runMgr->start();
        KivAppRunOptionCache *cache = runMgr->runOptionCache();
        QCOMPARE(runMgr->getDesktopCapturerRectRunCache(), cache->getDesktopCapturerRectRunCache());
        QCOMPARE(runMgr->getAudioCapturerEditCache(), cache->getAudioCapturerEditCache());
        QCOMPARE(runMgr->getChromaGroupRunCache(), cache->getChromaGroupRunCache());
        // The stored options outlive this test: they are put back before the stop.
        const int appModeStartup = runMgr->getAppModeStartup();
        const int showTypeStartup = runMgr->getMainWindowShowTypeStartup();
        const QString sceneIdStartup = runMgr->getSceneIdStartup();
        const QRect geometry = runMgr->getWindowGeometry();
        const bool maximum = runMgr->isWindowMaxmum();
        const int speed = runMgr->getDesktopCaptureSpeed();
        setAll();
        QCOMPARE(runMgr->getAppMode(), 8);
        QCOMPARE(cache->getAppMode(), 8);
        QCOMPARE(runMgr->getAppModeStartup(), 4);
        QCOMPARE(runMgr->getMainWindowShowType(), 3);
        QCOMPARE(int(cache->getMainWindowShowType()), 3);
        QCOMPARE(runMgr->getMainWindowShowTypeStartup(), 2);
        QCOMPARE(runMgr->getSceneIdStartup(), QStringLiteral("scene-1"));
        QCOMPARE(runMgr->getWindowGeometry(), QRect(10, 20, 1300, 850));
        QVERIFY(runMgr->isWindowMaxmum());
        QCOMPARE(runMgr->getDesktopCaptureSpeed(), 3);
        QVERIFY(!runMgr->isSystemSleep());
        cache->setIsSystemSleep(true);
        QVERIFY(runMgr->isSystemSleep());
        cache->setIsSystemSleep(false);

        QSignalSpy notices(runMgr, &TavrimelAppRunMgr::noticeCrashRpt);
        std::thread supervision([] { raiseSupervisionCrashNotice(2002); });
        supervision.join();
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toInt(), 2002);
        QTRY_COMPARE(doubles.dialogs.crashNotices, QList<int>{2002});

        runMgr->setAppModeStartup(appModeStartup);
        runMgr->setMainWindowShowTypeStartup(showTypeStartup);
        runMgr->setSceneIdStartup(sceneIdStartup);
        runMgr->setWindowGeometry(geometry);
        runMgr->setIsWindowMaxmum(maximum);
        runMgr->setDesktopCaptureSpeed(speed);
        runMgr->stop();
        expectDefaults();
        // Stopped: a code from supervision no longer reaches it.
        raiseSupervisionCrashNotice(2001);
        QCOMPARE(notices.count(), 1);
    }

    // Sleep ends the heartbeat, supervision and the bridge; the first wake after start (no
    // suspend seen) changes nothing, a wake after a sleep brings them back.
    void sleepAndWake()
    {
        ShellDoubles doubles;
        SupervisionTest::ChildControl control;
        SupervisionTest::ChildLink child(QStringLiteral("sleep"));
        QVERIFY(child.linked);
        QVERIFY(settings->write({SupervisionTest::plainEntry(child.name)}));
        Harness harness(true);
        harness.runMgr->start();
        QVERIFY(QTest::qWaitFor([&] { return child.running().size() == 1; }, 30000));
        const qint64 first = child.running().first();
        QVERIFY(QTest::qWaitFor([] { return SupervisionTest::heartBeatValue("TavrimelHub").startsWith("20"); }, 5000));

        harness.runMgr->onSystemResume();
        QVERIFY(GetTavrimelConnectRunMgr());
        QCOMPARE(child.running(), QList<qint64>{first});

        QSignalSpy slept(harness.runMgr->powerStepRunner(), &KivAppPowerSteps::stepFollowedUp);
        harness.runMgr->onSystemSleep();
        QVERIFY(harness.runMgr->runOptionCache()->isSystemSleep());
        // The stop value, or no block at all once its last holder has let go of it.
        QVERIFY(!SupervisionTest::heartBeatValue("TavrimelHub").startsWith("20"));
        QVERIFY2(QTest::qWaitFor([&] { return !slept.isEmpty(); }, 30000), "the suspend step's end");
        QVERIFY(child.running().isEmpty());
        QVERIFY(!GetTavrimelConnectRunMgr());

        QSignalSpy woke(harness.runMgr->powerStepRunner(), &KivAppPowerSteps::stepFollowedUp);
        harness.runMgr->onSystemResume();
        QVERIFY(!harness.runMgr->runOptionCache()->isSystemSleep());
        QVERIFY2(QTest::qWaitFor([&] { return !woke.isEmpty(); }, 30000), "the resume step's end");
        QVERIFY(GetTavrimelConnectRunMgr());
        QVERIFY(QTest::qWaitFor([&] { return child.running().size() == 1 && child.running().first() != first; }, 30000));
        QVERIFY(QTest::qWaitFor([] { return SupervisionTest::heartBeatValue("TavrimelHub").startsWith("20"); }, 5000));
    }

    // Sleep and wake before the start step and after the stop step find nothing to stop or
    // start again: they change nothing and end nothing.
    void sleepAndWakeOutsideTheRun()
    {
        ShellDoubles doubles;
        Harness harness(true);
        TavrimelAppRunMgr *runMgr = harness.runMgr.get();
        const auto sleepAndWake = [runMgr] {
            runMgr->onSystemSleep();
            runMgr->onSystemResume();
            QVERIFY(!runMgr->powerStepRunner());
            QVERIFY(!runMgr->isSystemSleep());
            QVERIFY(!GetTavrimelConnectRunMgr());
        };
        sleepAndWake();
        runMgr->start();
        QVERIFY(runMgr->powerStepRunner());
        QVERIFY(GetTavrimelConnectRunMgr());
        runMgr->stop();
        sleepAndWake();
    }

    // The suspend and resume steps return at once and leave their stops and starts to the power
    // steps' thread: with that thread held by a step of the test, the GUI thread goes on serving
    // its events and supervision's child still runs; let go, the steps end and report back.
    void sleepAndWakeLeaveTheGuiThreadServing()
    {
        ShellDoubles doubles;
        SupervisionTest::ChildLink child(QStringLiteral("served"));
        QVERIFY(child.linked);
        QVERIFY(settings->write({SupervisionTest::plainEntry(child.name)}));
        Harness harness(true);
        harness.runMgr->start();
        QVERIFY2(QTest::qWaitFor([&] { return child.running().size() == 1; }, 30000), "the supervised child");
        auto *steps = harness.runMgr->findChild<KivAppPowerSteps *>();
        QVERIFY(steps);

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();

        for (const bool suspend : {true, false}) {
            QSemaphore gate;
            steps->run([&gate] { gate.acquire(); }, {});
            QSignalSpy done(steps, &KivAppPowerSteps::stepFollowedUp);
            if (suspend)
                harness.runMgr->onSystemSleep();
            else
                harness.runMgr->onSystemResume();
            QVERIFY(steps->isBusy());
            const int ticksAtCall = ticks;
            QVERIFY2(QTest::qWaitFor([&] { return ticks >= ticksAtCall + 3; }, 10000), "timer ticks while the step waits");
            QVERIFY(done.isEmpty());
            QCOMPARE(child.running().size(), suspend ? 1 : 0);
            gate.release();
            // The held step's end, then the power step's.
            QVERIFY2(QTest::qWaitFor([&] { return done.size() >= 2; }, 60000), "the step's end");
            QVERIFY(!steps->isBusy());
            if (suspend) {
                QVERIFY(child.running().isEmpty());
                QVERIFY(!GetTavrimelConnectRunMgr());
            } else {
                QVERIFY(GetTavrimelConnectRunMgr());
                QVERIFY2(QTest::qWaitFor([&] { return child.running().size() == 1; }, 30000), "the child started again");
            }
        }
    }

    // Starting and stopping modes with covers, against one registered light that plays the
    // plug-in mode 32 only.
    void playingModes()
    {
        QVERIFY(KivTest::writeFile(settings->dir.filePath("appsettings.kiv"), PluginSettings.toUtf8()));
        ShellDoubles doubles;
        TestMainWindow window;
        SceneTest::SceneBridge bridge;
        SceneTest::Light wolfLight{QStringLiteral("wolf")};
        wolfLight.allowCtrl = 1 | 32;
        QVERIFY(bridge.start({wolfLight}));
        Harness harness(true);
        TavrimelAppRunMgr *runMgr = harness.runMgr.get();
        // Before the start there are lights but no option cache: no mode has lights to play,
        // and there is no start-up mode to check.
        const auto registeredLights = [] {
            QList<TavrimelDeviceAppInfo *> lights;
            GetTavrimelDeviceAppInfoList(lights, true);
            return lights.size();
        };
        QTRY_COMPARE(registeredLights(), 1);
        for (int flag : {2, 4, 8, 32})
            QVERIFY(!runMgr->hasPlayingDevices(flag));
        runMgr->checkAppModeStartup();
        QCOMPARE(runMgr->getAppModeStartup(), 0);

        runMgr->start();
        QSignalSpy coverShown(runMgr, &TavrimelAppRunMgr::setPlayingCoverShowState);
        QSignalSpy windowState(runMgr, &TavrimelAppRunMgr::setMainWindowState);
        QSignalSpy options(runMgr, &TavrimelAppRunMgr::needOptionPlayingCtrl);

        // No mode: refused, nothing changes.
        for (int flag : {0, 1}) {
            QVERIFY(!runMgr->startPlaying(flag, true));
            QVERIFY(!runMgr->hasPlayingCover());
        }
        QVERIFY(!runMgr->startPlaying(64, true));
        QVERIFY(!runMgr->startPlaying(8, false));
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);

        // The plug-in mode plays with its cover; starting it again keeps that cover.
        QVERIFY(runMgr->hasPlayingDevices(32));
        QVERIFY(runMgr->startPlaying(32, false));
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 32);
        QCOMPARE(runMgr->getPlayingCoverCtrlFlag(), 32);
        QCOMPARE(static_cast<ShellTest::TestCover *>(runMgr->getPlayingCover())->title, QStringLiteral("Wolf mode"));
        QVERIFY(runMgr->startPlaying(32, false));
        QCOMPARE(doubles.parts.covers.size(), 1);
        QCOMPARE(coverShown.last().first().toBool(), true);

        // Stopping another mode is refused; the playing one stops and its cover goes.
        QVERIFY(!runMgr->stopPlaying(2, true));
        QVERIFY(runMgr->hasPlayingCover());
        QVERIFY(runMgr->stopPlaying(32, true));
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);
        QVERIFY(!runMgr->hasPlayingCover());
        QCOMPARE(doubles.parts.liveCovers(), 0);
        QCOMPARE(coverShown.last().first().toBool(), false);
        QVERIFY(runMgr->stopPlaying(4, true));

        // Audio without lights: the editor made for the question goes when it is declined...
        QVERIFY(runMgr->startPlaying(32, false));
        whenModalShown<KivMessageBox>([](KivMessageBox *box, AppDialog *) { box->onBtnRejectClicked(); });
        QVERIFY(!runMgr->startPlaying(4, true));
        QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);
        QVERIFY(!runMgr->hasPlayingCover());
        QCOMPARE(doubles.parts.liveCovers(), 0);

        // ...and stays, shown with the window, when it is accepted; no settings are opened then.
        windowState.clear();
        whenModalShown<KivMessageBox>([](KivMessageBox *box, AppDialog *) { box->onBtnAcceptClicked(); });
        QVERIFY(runMgr->startPlaying(4, true));
        QCOMPARE(runMgr->getPlayingCoverCtrlFlag(), 4);
        QCOMPARE(windowState.size(), 1);
        QCOMPARE(windowState.first().first().toInt(), int(TavrimelApp::ShowTypeShown));
        QVERIFY(options.isEmpty());
        QVERIFY(runMgr->stopPlaying(4, true));

        // Desktop capture without lights: accepting opens its settings, no cover is made.
        whenModalShown<KivMessageBox>([](KivMessageBox *box, AppDialog *) { box->onBtnAcceptClicked(); });
        QVERIFY(!runMgr->startPlaying(2, true));
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().first().toInt(), 2);
        QVERIFY(!runMgr->hasPlayingCover());

        // A start-up mode without lights falls back to 0.
        runMgr->runOptionCache()->setAppModeStartup(2);
        runMgr->checkAppModeStartup();
        QCOMPARE(runMgr->runOptionCache()->getAppModeStartup(), 0);
        runMgr->runOptionCache()->setAppModeStartup(32);
        runMgr->checkAppModeStartup();
        QCOMPARE(runMgr->runOptionCache()->getAppModeStartup(), 32);
    }

    // A removed light leaves the scenes and the three capture caches; deleting the start-up
    // scene clears the stored start-up id.
    void deviceHostAndStartupScene()
    {
        ShellDoubles doubles;
        SceneTest::SceneBridge bridge;
        QVERIFY(bridge.publish({{QStringLiteral("gone")}}));
        Harness harness(true);
        TavrimelAppRunMgr *runMgr = harness.runMgr.get();
        runMgr->start();
        // The run manager makes the bridge, which reaches the device host it installed.
        QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), 30000);
        QVERIFY(initTavrimelSceneRunMgr(runMgr->runOptionCache()));
        TavrimelSceneRunMgr *scenes = getTavrimelSceneRunMgr();

        const std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
        scene->setName(QStringLiteral("evening"));
        QVERIFY(scenes->appendTavrimelSceneInfo(*scene));
        const QString id = scene->getId();
        QVERIFY(!id.isEmpty());
        runMgr->runOptionCache()->setSceneIdStartup(id);
        QVERIFY(scenes->removeTavrimelSceneInfo(id));
        QVERIFY(runMgr->runOptionCache()->getSceneIdStartup().isEmpty());

        KivAppDesktopCaptureRectEditCache *desktop = runMgr->runOptionCache()->getDesktopCaptureEditCache();
        desktop->setDeviceEnabled(QStringLiteral("gone"), true);
        runMgr->runOptionCache()->getAudioCapturerEditCache()->ensureDeviceCapturerData(QStringLiteral("gone"));
        QSignalSpy desktopSaves(desktop, &KivAppDesktopCaptureRectEditCache::saveCache);
        GetTavrimelConnectRunMgr()->findDeviceAppInfo(QStringLiteral("gone"))->setRegistered(false);
        QVERIFY(!desktop->isDeviceEnabled(QStringLiteral("gone")));
        QVERIFY(!runMgr->runOptionCache()->getAudioCapturerEditCache()->hasDeviceCapturerData(QStringLiteral("gone")));
        QCOMPARE(desktopSaves.size(), 1);
    }

    // A light model made from its record alone reaches the host the run manager installed:
    // removing the light leaves no scene action, rectangle, audio setting or Chroma zone behind,
    // and the user is told.
    void lightModelMadeWithoutAHostLeavesEveryStore()
    {
        const QString withTemplates = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub><KivProcessList/><KivDesktopCapturer>"
            "<DesktopRectTemplates>%1</DesktopRectTemplates></KivDesktopCapturer></TavrimelHub>\n");
        QVERIFY(KivTest::writeFile(settings->dir.filePath("appsettings.kiv"),
                                   withTemplates.arg(CaptureTest::standardTemplates()).toUtf8()));
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge bridge;
        QVERIFY(bridge.publish({{QStringLiteral("gone")}}));
        Harness harness(true);
        TavrimelAppRunMgr *runMgr = harness.runMgr.get();
        runMgr->start();
        harness.sendScreenList();
        QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), 30000);
        QVERIFY(initTavrimelSceneRunMgr(runMgr->runOptionCache()));
        TavrimelSceneRunMgr *scenes = getTavrimelSceneRunMgr();
        const QString lightId = QStringLiteral("gone");

        const std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
        scene->setName(QStringLiteral("evening"));
        auto *action = new TavrimelSceneActionInfo;
        action->setDeviceId(lightId);
        scene->appendActionInfo(action);
        QVERIFY(scenes->appendTavrimelSceneInfo(*scene));
        KivAppRunOptionCache *options = runMgr->runOptionCache();
        KivAppDesktopCaptureRectEditCache *desktop = options->getDesktopCaptureEditCache();
        desktop->setDeviceRefRectValue(lightId, {1}, QStringLiteral("B"));
        desktop->setDeviceEnabled(lightId, true);
        options->getAudioCapturerEditCache()->ensureDeviceCapturerData(lightId);
        KivAppChromaGroupRunCache *chroma = options->getChromaGroupRunCache();
        chroma->setDeviceRefChromaGroup(lightId, {1}, QStringLiteral("A"));
        const auto rectHasLight = [desktop, &lightId] {
            KivAppDesktopCaptureRectEditCache::StripMap devices;
            return desktop->getRectRefDevices(QStringLiteral("B"), devices) && devices.contains(lightId);
        };
        QVERIFY(scenes->findTavrimelSceneInfo(scene->getId())->findActionInfo(lightId));
        QVERIFY(rectHasLight());
        QVERIFY(chroma->isDeviceRefChromaGroup(lightId));

        TavrimelDeviceAppInfo light(GetTavrimelConnectRunMgr()->findDeviceAppInfo(lightId)->getTavrimelInfo());
        light.setRegistered(false);
        QVERIFY(!scenes->findTavrimelSceneInfo(scene->getId())->findActionInfo(lightId));
        QVERIFY(!rectHasLight());
        QVERIFY(!desktop->isDeviceEnabled(lightId));
        QVERIFY(!options->getAudioCapturerEditCache()->hasDeviceCapturerData(lightId));
        QVERIFY(!chroma->isDeviceRefChromaGroup(lightId));
        QTRY_COMPARE(getAppToast() ? getAppToast()->text() : QString(), QStringLiteral("remove light succeed"));
    }

    // Escape closes the Chroma options without asking them: a zone moved there goes back, and a
    // light removed afterwards saves the zones as they were saved, less that light.
    void chromaZonesLeftByEscapeAreNotSavedByARemoval()
    {
        QVERIFY(KivTest::writeFile(settings->dir.filePath("appsettings.kiv"), ChromaSettings.toUtf8()));
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge bridge;
        SceneTest::Light zoned{QStringLiteral("zoned")};
        zoned.allowCtrl = 1 | CtrlFlagChroma;
        const QString gone = QStringLiteral("gone");
        QVERIFY(bridge.publish({zoned, {gone}}));
        Harness harness(true);
        harness.runMgr->start();
        QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), 30000);
        KivAppChromaGroupRunCache *chroma = harness.runMgr->getChromaGroupRunCache();
        chroma->setDeviceRefChromaGroup(zoned.did, {1}, QStringLiteral("A"));
        chroma->setDeviceRefChromaGroup(gone, {2}, QStringLiteral("B"));
        chroma->onSaveCache();

        bool movedInDialog = false;
        whenModalShown<KivChromaOptionDialog>([&](KivChromaOptionDialog *, AppDialog *host) {
            chroma->setDeviceRefChromaGroup(zoned.did, {1}, QStringLiteral("C"));
            movedInDialog = chroma->isCacheChanged();
            QTest::keyClick(host, Qt::Key_Escape);
        });
        QVERIFY(execThirdPartyOptionDialog(CtrlFlagChroma, nullptr));
        QVERIFY(movedInDialog);
        QVERIFY(!chroma->isCacheChanged());

        GetTavrimelConnectRunMgr()->findDeviceAppInfo(gone)->setRegistered(false);
        const QString file = KivQtCommonLib::pathCombine(
            {KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache"), QStringLiteral("kivchroma.kivlocal")});
        KivAppChromaGroupRunCache saved;
        QVERIFY(saved.parseFromProtoData(KivTest::readFile(file)));
        KivAppChromaGroupRunCache::ZoneSegments zones;
        QVERIFY(saved.getDeviceRefChromaGroups(zoned.did, zones));
        QCOMPARE(zones, (KivAppChromaGroupRunCache::ZoneSegments{{QStringLiteral("A"), {1}}}));
        QVERIFY(!saved.isDeviceRefChromaGroup(gone));
    }

    // The Chroma options opened by their control flag alone show the zones of the run manager's
    // cache, which they edit.
    void chromaOptionsOpenedByTheirFlagTakeTheRunManagersZones()
    {
        QVERIFY(KivTest::writeFile(settings->dir.filePath("appsettings.kiv"), ChromaSettings.toUtf8()));
        ShellDoubles doubles;
        doubles.clock.freeze();
        SceneTest::SceneBridge bridge;
        SceneTest::Light zoned{QStringLiteral("zoned")};
        zoned.allowCtrl = 1 | CtrlFlagChroma;
        QVERIFY(bridge.publish({zoned}));
        Harness harness(true);
        harness.runMgr->start();
        QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), 30000);
        KivAppChromaGroupRunCache *chroma = harness.runMgr->getChromaGroupRunCache();
        chroma->setDeviceRefChromaGroup(zoned.did, {1}, QStringLiteral("A"));
        chroma->onSaveCache();
        QVERIFY(chroma->isDeviceRefChromaGroup(zoned.did));

        TavrimelDeviceAppInfo *light = GetTavrimelConnectRunMgr()->findDeviceAppInfo(zoned.did);
        bool shownZoned = false;
        whenModalShown<KivChromaOptionDialog>([&](KivChromaOptionDialog *content, AppDialog *) {
            shownZoned = content->hasCtrlFlag(light);
            content->reject();
        });
        QVERIFY(execThirdPartyOptionDialog(CtrlFlagChroma, nullptr));
        QVERIFY(shownZoned);
    }

    // A bridge made without a host reaches the run manager's: while the daemon connection is
    // lost, its restart request restarts the supervised daemon service and code 1102 is told.
    void bridgeMadeWithoutAHostReportsTheLostConnection()
    {
        ShellDoubles doubles;
        doubles.clock.freeze();
        SupervisionTest::ChildLink daemonService(QStringLiteral("DaemonService"));
        QVERIFY(daemonService.linked);
        QVERIFY(settings->write({SupervisionTest::plainEntry(daemonService.name)}));
        Harness harness(true);
        harness.runMgr->start();
        QVERIFY2(QTest::qWaitFor([&] { return daemonService.running().size() == 1; }, 30000), "the daemon service's start");
        const qint64 first = daemonService.running().first();

        DisposeTavrimelConnectRunMgr();
        InitTavrimelConnectRunMgr(nullptr, [] { return false; });
        QVERIFY2(QTest::qWaitFor([&] { return !harness.codes.isEmpty(); }, 30000), "the crash notice");
        QCOMPARE(harness.codes.first().first, int(KivAppDaemonConnectRunMgr::CrashCodeLiveness));
        QTRY_COMPARE(doubles.dialogs.crashNotices, QList<int>{KivAppDaemonConnectRunMgr::CrashCodeLiveness});
        QVERIFY2(QTest::qWaitFor([&] {
                     const QList<qint64> running = daemonService.running();
                     return running.size() == 1 && running.first() != first;
                 }, 30000),
                 "the daemon service's restart");
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QApplication app(argc, argv);
    TstTavrimelAppRunMgr test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimelapprunmgr.moc"
