// A plug-in's card: whether the plug-in runs, followed through the heartbeat of the stand-in
// plug-in (started, stopped, continued, ended, killed, and held while the PC sleeps), its scale and
// hover animation, and its Play and Option buttons against the program's run manager.

#include "fakeplugin.h"
#include "heartbeatstepclock.h"
#include "logcapture.h"
#include "shelltestsupport.h"

#include "kiv3rdparty/kivthirdpartyshortcut.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivappkittestsupport.h"
#include "platform/kivapppowernotifier.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "appshell/tavrimelappmainwindow.h"
#include "tavrimelconfig.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using KivQtCommonLib::Kiv3rdPartyInterfaceInfo;
using KivQtCommonLib::QtSharedMemoryHeartBeatChecker;
using PluginTest::FakePlugin;
using PluginTest::heartbeatName;
using PluginTest::uniqueName;

namespace {

// Beyond the one-second limit of the card's check, stepped on the checkers' clock.
constexpr int StillMs = 1300;

Kiv3rdPartyInterfaceInfo pluginInfo(const QString &name, unsigned int ctrlflag)
{
    Kiv3rdPartyInterfaceInfo info;
    info.name = name;
    info.title = name + QStringLiteral(" Link");
    info.ctrlflag = ctrlflag;
    return info;
}

// The program's window with its run manager over a settings folder listing the plug-ins and no
// lights; power events come from the test's notifier as the system would send them.
struct RunningProgram
{
    explicit RunningProgram(const QList<Kiv3rdPartyInterfaceInfo> &plugins)
        : doubles(patientTimings())
        , rig(settingsText(plugins), {})
    {
        notifier = createAppPowerNotifier();
        QObject::connect(notifier.get(), &IKivAppPowerNotifier::powerEvent, &app, &TavrimelAppBootstrap::onPowerEvent);
        ready = rig.bridgeReady && ShellTest::ShellRig::startReady(app);
    }

    // The window's liveness is the shell tests' matter. With the short periods a loaded machine
    // that holds the GUI thread for half a second makes a silent window, whose declined crash
    // notice quits every later modal loop: the question box's would end before it shows.
    static TavrimelApp::KivAppWatchdogTimings patientTimings()
    {
        TavrimelApp::KivAppWatchdogTimings timings = ShellTest::ShellDoubles::shortTimings();
        timings.statusIntervalMs = 60000;
        return timings;
    }

    static QString settingsText(const QList<Kiv3rdPartyInterfaceInfo> &plugins)
    {
        QString entries;
        for (const Kiv3rdPartyInterfaceInfo &plugin : plugins)
            entries += QStringLiteral("    <Kiv3rdPartyInterface name=\"%1\" title=\"%2\" icon=\"\" cover_logo=\"\" "
                                      "ctrlflag=\"%3\"/>\n")
                           .arg(plugin.name, plugin.title)
                           .arg(plugin.ctrlflag);
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n  <KivProcessList/>\n"
                              "  <Kiv3rdPartyInterfaces>\n%1  </Kiv3rdPartyInterfaces>\n</TavrimelHub>\n")
            .arg(entries);
    }

    // The configuration's own record, as the page hands it to a card.
    static const Kiv3rdPartyInterfaceInfo *configured(unsigned int ctrlflag)
    {
        return KivQtCommonLib::TavrimelConfig::getInstance()->thirdPartyInterfacesSetting()->findInterface(ctrlflag);
    }
    static const QList<Kiv3rdPartyInterfaceInfo *> &entries()
    {
        return KivQtCommonLib::TavrimelConfig::getInstance()->thirdPartyInterfacesSetting()->interfaces();
    }

    void send(KivAppPowerEvent event) { doubles.power->send(event); }
    TavrimelAppRunMgr *runMgr() { return window.runManager(); }
    // What the page hands its cards in the running program.
    KivThirdPartyCardNeeds cardNeeds()
    {
        return {runMgr(), runMgr()->runOptionCache(), runMgr()->runOptionCache()->getChromaGroupRunCache(),
                runMgr()->appModeHolder()};
    }

    ShellTest::ShellDoubles doubles;
    ShellTest::ShellRig rig;
    TavrimelAppMainWindow window;
    TavrimelAppBootstrap &app = *window.appBootstrap();
    std::unique_ptr<IKivAppPowerNotifier> notifier;
    bool ready = false;
};

} // namespace

class TestPluginCards : public QObject
{
    Q_OBJECT

private:
    KivTest::HeartBeatStepClock clock;

private slots:
    void initTestCase() { initAppFont(); }

    // The registry as the run manager makes it: a plug-in's checker exists before its card checks.
    void init()
    {
        QtSharedMemoryHeartBeatChecker::SetHeartBeatClock(&clock);
        QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
        for (const char *name : {"CardFollow", "CardSleep", "CardNever"})
            QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(heartbeatName(uniqueName(name)));
    }
    void cleanup()
    {
        QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker();
        QtSharedMemoryHeartBeatChecker::SetHeartBeatClock(nullptr);
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        ShellTest::clearQuitRequest();
    }

    // The grace a new checker gives does not make a plug-in that never ran look connected.
    void neverStartedIsNotConnected()
    {
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(uniqueName("CardNever"), 8);
        QVERIFY(QtSharedMemoryHeartBeatChecker::CheckHeartBeat(heartbeatName(info.name), 1));
        KivThirdPartyShortcut card(&info);
        QCOMPARE(card.size(), QSize(360, 500));
        for (int check = 0; check < 3; ++check) {
            card.checkConnectStatus();
            QVERIFY(!card.isConnected());
            QCoreApplication::processEvents();
        }
    }

    void followsPlugin_data()
    {
        QTest::addColumn<int>("endSignal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }

    // Connected at the first check after the start, not connected once the beat stood still over
    // a second (SIGSTOP), connected again after SIGCONT, not connected after the end, connected
    // at once when started again; one log line per change.
    void followsPlugin()
    {
        QFETCH(int, endSignal);
        LogCapture log;
        QVERIFY(log.start());
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(uniqueName("CardFollow"), 32);
        KivThirdPartyShortcut card(&info);
        // A check by hand; the card's timer checks as well.
        const auto checked = [&card] {
            card.checkConnectStatus();
            return card.isConnected();
        };
        // A beat written just before the plug-in stood still may not have been read yet: one check
        // takes it in, then the still second starts.
        const auto stillAfterLastBeat = [&] {
            card.checkConnectStatus();
            clock.advance(StillMs);
            return !checked();
        };
        QVERIFY(!checked());

        FakePlugin plugin;
        QVERIFY(plugin.start(info.name));
        QVERIFY(checked());
        QVERIFY(plugin.signal(SIGSTOP));
        QVERIFY(stillAfterLastBeat());
        // The card's own timer notices the beat again.
        QVERIFY(plugin.signal(SIGCONT));
        QTRY_VERIFY_WITH_TIMEOUT(card.isConnected(), 10000);

        // The block of an orderly end goes with the plug-in, a killed one's stays: either way the
        // beat stands still.
        QVERIFY(plugin.end(endSignal));
        QVERIFY(stillAfterLastBeat());

        // Over the block a killed plug-in left behind, too.
        FakePlugin again;
        QVERIFY(again.start(info.name));
        QVERIFY(checked());
        QVERIFY(again.end(SIGTERM));
        QVERIFY(stillAfterLastBeat());

        const QString line = QStringLiteral("[%1] connect state changed to [%2]");
        QCOMPARE(log.count(line.arg(info.name, QStringLiteral("connected")), QtLog::LevelInfo), 3);
        QCOMPARE(log.count(line.arg(info.name, QStringLiteral("unconnected")), QtLog::LevelInfo), 3);
    }

    // The program's log at rest tells a plug-in's state once: that it is not installed (its block
    // is missing), that it runs, that it ended. Checks back to back stand in for seconds at rest.
    void restLogTellsEachPluginStateOnce()
    {
        LogCapture log;
        QVERIFY(log.start());
        const Kiv3rdPartyInterfaceInfo plugin = pluginInfo(uniqueName("CardRest"), 32);
        RunningProgram program({plugin});
        QVERIFY(program.ready);
        KivThirdPartyShortcut card(RunningProgram::configured(32), nullptr, program.cardNeeds());
        const auto pluginLines = [&log, &plugin] { return log.lines().filter(plugin.name); };
        // The first check of a state may tell it; the checks after it add nothing.
        const auto restAfterFirstCheck = [&] {
            card.checkConnectStatus();
            const QStringList told = pluginLines();
            for (int check = 0; check < 20; ++check)
                card.checkConnectStatus();
            const QStringList after = pluginLines();
            if (after != told)
                qWarning().noquote() << "repeated at rest:" << after.mid(told.size()).join(QLatin1Char('\n'));
            return after == told;
        };
        const auto told = [&](const QString &part) { return pluginLines().filter(part).size(); };
        const QString missing = QStringLiteral("checkHeartBeat error");

        QVERIFY(restAfterFirstCheck());
        QCOMPARE(told(missing), 1);
        QVERIFY(!card.isConnected());

        FakePlugin running;
        QVERIFY(running.start(plugin.name));
        QVERIFY(restAfterFirstCheck());
        QVERIFY(card.isConnected());
        QCOMPARE(told(QStringLiteral("block readable again")), 1);

        QVERIFY(running.end(SIGTERM));
        clock.advance(StillMs);
        QVERIFY(restAfterFirstCheck());
        QVERIFY(!card.isConnected());
        QCOMPARE(told(missing), 2);
    }

    // While the PC sleeps the card keeps what it showed, whatever the plug-in does; after the
    // wake it follows the plug-in again.
    void sleepHoldsState()
    {
        const Kiv3rdPartyInterfaceInfo plugin = pluginInfo(uniqueName("CardSleep"), 32);
        RunningProgram program({plugin});
        QVERIFY(program.ready);
        KivThirdPartyShortcut card(RunningProgram::configured(32), nullptr, program.cardNeeds());

        FakePlugin first;
        QVERIFY(first.start(plugin.name));
        QTRY_VERIFY_WITH_TIMEOUT(card.isConnected(), 10000);

        program.send(KivAppPowerEvent::Suspend);
        QTRY_VERIFY(program.runMgr()->runOptionCache()->isSystemSleep());
        QVERIFY(first.end(SIGTERM));
        card.checkConnectStatus();
        clock.advance(StillMs);
        card.checkConnectStatus();
        QVERIFY(card.isConnected());

        program.send(KivAppPowerEvent::Resume);
        QTRY_VERIFY(!program.runMgr()->runOptionCache()->isSystemSleep());
        QTRY_VERIFY_WITH_TIMEOUT(!card.isConnected(), 10000);

        program.send(KivAppPowerEvent::Suspend);
        QTRY_VERIFY(program.runMgr()->runOptionCache()->isSystemSleep());
        FakePlugin second;
        QVERIFY(second.start(plugin.name));
        card.checkConnectStatus();
        QVERIFY(!card.isConnected());

        program.send(KivAppPowerEvent::Resume);
        QTRY_VERIFY_WITH_TIMEOUT(card.isConnected(), 10000);
    }

    void scalePercentLimits_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("30") << 30 << 60;
        QTest::newRow("97") << 97 << 97;
        QTest::newRow("120") << 120 << 100;
    }

    void scalePercentLimits()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(uniqueName("CardScale"), 8);
        KivThirdPartyShortcut card(&info);
        QCOMPARE(card.scalePercent(), 95);
        QVERIFY(card.setProperty("scalePercent", written));
        QCOMPARE(card.property("scalePercent").toInt(), read);
    }

    // The buttons show exactly while hovered; the animation runs from the current scale, 15 ms a
    // percent, and a change of hover midway starts it again from where it stood.
    void hoverAnimation()
    {
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(uniqueName("CardHover"), 8);
        KivThirdPartyShortcut card(&info);
        card.show();
        QPropertyAnimation *animation = card.scaleAnimation();
        QVERIFY(card.playButton()->isHidden() && card.optionButton()->isHidden());
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);

        card.setHovered(true);
        QVERIFY(!card.playButton()->isHidden() && !card.optionButton()->isHidden());
        QCOMPARE(animation->duration(), 75);
        QCOMPARE(animation->startValue().toInt(), 95);
        QCOMPARE(animation->endValue().toInt(), 100);
        animation->setCurrentTime(30);
        QCOMPARE(card.scalePercent(), 97);

        card.setHovered(false);
        QVERIFY(card.playButton()->isHidden() && card.optionButton()->isHidden());
        QCOMPARE(animation->startValue().toInt(), 97);
        QCOMPARE(animation->endValue().toInt(), 95);
        QCOMPARE(animation->duration(), 30);
        QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(card.scalePercent(), 95);

        card.setHovered(true);
        QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(card.scalePercent(), 100);
    }

    void playWithoutLightsAsks_data()
    {
        QTest::addColumn<bool>("givenNeeds");
        QTest::newRow("needs given") << true;
        // As the page would make it without needs: the run manager's.
        QTest::newRow("entry alone") << false;
    }

    // Play without lights for the plug-in asks, with the plug-in's title, to set it up first;
    // declined, nothing plays.
    void playWithoutLightsAsks()
    {
        QFETCH(bool, givenNeeds);
        const Kiv3rdPartyInterfaceInfo plugin = pluginInfo(uniqueName("CardPlay"), 32);
        RunningProgram program({plugin});
        QVERIFY(program.ready);
        std::unique_ptr<KivThirdPartyShortcut> made(
            givenNeeds ? new KivThirdPartyShortcut(RunningProgram::configured(32), nullptr, program.cardNeeds())
                       : new KivThirdPartyShortcut(RunningProgram::configured(32)));
        KivThirdPartyShortcut &card = *made;
        card.show();
        card.setHovered(true);
        const int mode = program.runMgr()->runOptionCache()->getAppMode();

        QString asked;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *) {
            for (const QLabel *label : box->findChildren<QLabel *>())
                asked += label->text();
            box->onBtnRejectClicked();
        });
        QTest::mouseClick(card.playButton(), Qt::LeftButton);
        QTRY_VERIFY(!asked.isEmpty());
        QVERIFY2(asked.contains(plugin.title), qPrintable(asked));
        QVERIFY(!program.runMgr()->hasPlayingCover());
        QCOMPARE(program.runMgr()->runOptionCache()->getAppMode(), mode);
    }

    void optionOpensItsOwnEntry_data()
    {
        QTest::addColumn<unsigned int>("ctrlflag");
        QTest::addColumn<int>("entry");
        for (const unsigned int flag : {8u, 32u}) {
            QTest::addRow("flag %u, first entry", flag) << flag << 0;
            QTest::addRow("flag %u, second entry", flag) << flag << 1;
        }
    }

    // Two entries of one control flag each have a card; each card's Option opens its own entry's
    // dialog. The card is made as the page makes it without needs, so the check of the start-up
    // mode afterwards reaches the run manager.
    void optionOpensItsOwnEntry()
    {
        QFETCH(unsigned int, ctrlflag);
        QFETCH(int, entry);
        const QList<Kiv3rdPartyInterfaceInfo> plugins{pluginInfo(uniqueName("CardFirst"), ctrlflag),
                                                      pluginInfo(uniqueName("CardSecond"), ctrlflag)};
        RunningProgram program(plugins);
        QVERIFY(program.ready);
        QCOMPARE(RunningProgram::entries().size(), 2);
        KivThirdPartyShortcut card(RunningProgram::entries().at(entry));
        card.show();
        card.setHovered(true);
        // A Chroma start-up mode without lights, which the check afterwards drops.
        program.runMgr()->runOptionCache()->setAppModeStartup(8);

        QString opened;
        whenModalShown<IAppDialogContent>([&](IAppDialogContent *content, AppDialog *) {
            opened = content->title();
            content->reject();
        });
        QTest::mouseClick(card.optionButton(), Qt::LeftButton);
        // The button answers once its press animation has run.
        QTRY_COMPARE(opened, plugins.at(entry).title);
        QTRY_COMPARE(program.runMgr()->runOptionCache()->getAppModeStartup(), 0);
    }

    // Option on a flag without a dialog of its own opens nothing but still drops a start-up mode
    // that has no lights.
    void optionWithoutDialogChecksStartupMode()
    {
        const Kiv3rdPartyInterfaceInfo plugin = pluginInfo(uniqueName("CardOption"), 16);
        RunningProgram program({plugin});
        QVERIFY(program.ready);
        KivThirdPartyShortcut card(RunningProgram::configured(16), nullptr, program.cardNeeds());
        card.show();
        card.setHovered(true);
        program.runMgr()->runOptionCache()->setAppModeStartup(8);

        QTest::mouseClick(card.optionButton(), Qt::LeftButton);
        QTRY_COMPARE(program.runMgr()->runOptionCache()->getAppModeStartup(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestPluginCards)

#include "tst_plugincards.moc"
