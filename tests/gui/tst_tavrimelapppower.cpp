// The program's power handling from the system's sources to what it publishes: the Linux
// notifier on private buses (logind's lid, sleep signal and sleep lock, the session's screen
// saver) and the display's power level, through the main window and its run manager into the
// "KIV_PC_MODE" block, the window and the suspend and resume steps.

#include "logcapture.h"
#include "powerstandins.h"
#include "shelltestsupport.h"

#include "appshell/tavrimelappmainwindow.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "platform/kivapppowernotifier_linux.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"

#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using namespace PowerTest;
using ShellTest::ShellDoubles;

namespace {

const QString Settings =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub><KivProcessList/></TavrimelHub>\n");

// The block as the daemon host reads it: the serialised flags, a false flag taking no bytes.
QByteArray pcModeBlock()
{
    KivQtCommonLib::QtSharedMemoryHelper block(QStringLiteral("KIV_PC_MODE"));
    QByteArray data;
    QString error;
    block.getSharedMemoryData(data, error, true);
    return data;
}

const QByteArray MonitorOn("\x10\x01", 2);
const QByteArray LidOpen("\x18\x01", 2);

int lineIndex(const QStringList &lines, const QString &part)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(part))
            return i;
    }
    return -1;
}

} // namespace

class TstTavrimelAppPower : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<KivAppPowerEvent>(); }
    void cleanup() { ShellTest::clearQuitRequest(); }

    void sourcesReachTheProgram()
    {
        LogCapture log;
        QVERIFY(log.start());
        PrivateBus systemBus;
        PrivateBus sessionBus;
        QVERIFY(systemBus.start());
        QVERIFY(sessionBus.start());
        LogindManager logind;
        QVERIFY(logind.start(systemBus));
        logind.setLid(true);
        ScreenSaver saver;
        QVERIFY(saver.start(sessionBus, false));
        auto level = std::make_shared<DisplayLevel>();

        ShellDoubles doubles;
        setAppPowerNotifierFactory([&] {
            return std::make_unique<KivAppLinuxPowerNotifier>(systemBus.connect(QStringLiteral("hub")),
                                                              sessionBus.connect(QStringLiteral("hub")),
                                                              std::make_unique<ScriptedLevelReader>(level));
        });
        ShellTest::ShellRig rig(Settings, {SceneTest::Light{QStringLiteral("lamp")}});
        QVERIFY(rig.bridgeReady);
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(ShellTest::ShellRig::startReady(app));
        QVERIFY(window.isVisible());
        // As the program's entry does once the start step has run.
        const std::unique_ptr<IKivAppPowerNotifier> power = createAppPowerNotifier();
        QObject::connect(power.get(), &IKivAppPowerNotifier::powerEvent, &app, &TavrimelAppBootstrap::onPowerEvent);

        // At start: the lock is taken, the lid read (closed), the display known (on).
        QTRY_COMPARE(logind.locksHeld(), 1);
        QTRY_COMPARE(pcModeBlock(), MonitorOn);
        QTRY_VERIFY(level->reads > 0);
        logind.setLid(false);
        QTRY_COMPARE(pcModeBlock(), MonitorOn + LidOpen);

        // DPMS off, read at the window's check timer; on again re-applies the show type.
        level->level = KivAppDisplayLevel::Off;
        QTRY_COMPARE(pcModeBlock(), LidOpen);
        window.hide();
        level->level = KivAppDisplayLevel::On;
        QTRY_VERIFY(window.isVisible());
        QTRY_COMPARE(pcModeBlock(), MonitorOn + LidOpen);
        saver.setActive(true);
        QTRY_COMPARE(pcModeBlock(), LidOpen);
        saver.setActive(false);
        QTRY_COMPARE(pcModeBlock(), MonitorOn + LidOpen);

        // Suspend: supervision and the bridge stop, then the lock goes; resume takes it again.
        log.clear();
        logind.prepareForSleep(true);
        QTRY_VERIFY(window.runManager()->runOptionCache()->isSystemSleep());
        QTRY_COMPARE(logind.locksHeld(), 0);
        QVERIFY(GetTavrimelConnectRunMgr() == nullptr);
        const QStringList lines = log.lines();
        const int stopped = lineIndex(lines, QStringLiteral("TavrimelProcessDaemon stopRun finish"));
        const int released = lineIndex(lines, QStringLiteral("sleep delay lock released"));
        QVERIFY2(stopped >= 0 && released > stopped, qPrintable(lines.join(QLatin1Char('\n'))));

        logind.prepareForSleep(false);
        QTRY_VERIFY(!window.runManager()->runOptionCache()->isSystemSleep());
        QTRY_COMPARE(logind.locksHeld(), 1);
        QCOMPARE(logind.inhibitCalls(), (QStringList{QStringLiteral("sleep/delay"), QStringLiteral("sleep/delay")}));
        QTRY_VERIFY(GetTavrimelConnectRunMgr() != nullptr);
    }

    void stateBeforeRunManagerReachesIt_data()
    {
        QTest::addColumn<QList<KivAppPowerEvent>>("told");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<bool>("asleep");
        using E = KivAppPowerEvent;
        QTest::newRow("lid closed, display on") << QList<E>{E::LidClosed, E::DisplayOn} << MonitorOn << false;
        QTest::newRow("display off, lid opened") << QList<E>{E::DisplayOff, E::LidClosed, E::LidOpen} << LidOpen << false;
        QTest::newRow("suspended") << QList<E>{E::LidOpen, E::DisplayOn, E::Suspend} << MonitorOn + LidOpen << true;
        QTest::newRow("resumed") << QList<E>{E::LidOpen, E::DisplayOn, E::Suspend, E::Resume} << MonitorOn + LidOpen
                                 << false;
    }

    // While the update server's answer is awaited there is no run manager; the notifier tells
    // its first state only once, and the run manager made later still gets it.
    void stateBeforeRunManagerReachesIt()
    {
        QFETCH(QList<KivAppPowerEvent>, told);
        QFETCH(QByteArray, block);
        QFETCH(bool, asleep);
        ShellDoubles doubles;
        doubles.dialogs.holdUpdateAnswer = true;
        ShellTest::ShellRig rig(Settings, {SceneTest::Light{QStringLiteral("lamp")}});
        QVERIFY(rig.bridgeReady);
        TavrimelAppMainWindow window;
        TavrimelAppBootstrap &app = *window.appBootstrap();
        QVERIFY(app.start(0));
        QVERIFY(window.runManager() == nullptr);
        QVERIFY(doubles.dialogs.heldUpdateAnswer);
        // As the program's entry does once the start step has run.
        const std::unique_ptr<IKivAppPowerNotifier> power = createAppPowerNotifier();
        QObject::connect(power.get(), &IKivAppPowerNotifier::powerEvent, &app, &TavrimelAppBootstrap::onPowerEvent);
        for (KivAppPowerEvent event : told)
            doubles.power->send(event);

        doubles.dialogs.heldUpdateAnswer(false);
        QVERIFY(window.runManager() != nullptr);
        QCOMPARE(window.runManager()->runOptionCache()->isSystemSleep(), asleep);
        if (asleep)
            QTRY_COMPARE_WITH_TIMEOUT(doubles.power->releases, 1, 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(pcModeBlock(), block, 30000);
    }
};

QTEST_MAIN(TstTavrimelAppPower)
#include "tst_tavrimelapppower.moc"
