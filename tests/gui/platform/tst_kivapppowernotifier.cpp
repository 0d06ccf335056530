// The Linux power notifier on private buses of the test: logind's lid, sleep signal and sleep
// lock, the session's screen saver, the display's power level, and each source missing alone.

#include "logcapture.h"
#include "powerstandins.h"

#include "platform/kivapppowernotifier_linux.h"

#include <QSignalSpy>
#include <QtTest>

using namespace TavrimelApp;
using namespace PowerTest;

namespace {

QList<KivAppPowerEvent> eventsOf(const QSignalSpy &spy)
{
    QList<KivAppPowerEvent> events;
    for (const QList<QVariant> &arguments : spy)
        events.append(arguments.first().value<KivAppPowerEvent>());
    return events;
}

// A connection that can never open, since no socket exists at that path; it plays a missing bus.
// The name must be new on each call, because connectToBus hands back an existing connection of the
// same name.
QDBusConnection noBus(const QString &name)
{
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name);
}

} // namespace

class TstKivAppPowerNotifier : public QObject
{
    Q_OBJECT

    PrivateBus systemBus;
    PrivateBus sessionBus;
    // Collects lines across test functions, so a test that counts them clears it first.
    LogCapture log;

private slots:
    void initTestCase()
    {
        // The spies store the event in a QVariant, which needs the type registered before the
        // first spy is made.
        qRegisterMetaType<KivAppPowerEvent>();
        QVERIFY(log.start());
        QVERIFY(systemBus.start());
        QVERIFY(sessionBus.start());
    }

    // The lid is read once at start, then followed through PropertiesChanged, with the value or
    // invalidated only; PrepareForSleep is suspend and resume.
    void lidAndSleepFromLogind()
    {
        LogindManager logind;
        // Set before the notifier exists, so that its first reading already finds the lid closed.
        logind.setLid(true);
        QVERIFY(logind.start(systemBus));
        KivAppLogindPowerNotifier notifier(systemBus.connect(QStringLiteral("program")));
        QVERIFY(notifier.isListening());
        QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);
        QTRY_COMPARE(eventsOf(events), QList<KivAppPowerEvent>{KivAppPowerEvent::LidClosed});

        logind.setLid(false);
        QTRY_COMPARE(events.size(), 2);
        // No new value travels with this change, so the notifier has to ask for it. Each lid step
        // is awaited before the next, or such a question could be answered with a later state.
        logind.setLid(true, false);
        QTRY_COMPARE(events.size(), 3);
        // Both can be sent without a wait between them: each signal carries its own flag and D-Bus
        // keeps their order. They bring the count from 3 to 5.
        logind.prepareForSleep(true);
        logind.prepareForSleep(false);
        QTRY_COMPARE(events.size(), 5);
        // The inner parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(eventsOf(events), (QList<KivAppPowerEvent>{KivAppPowerEvent::LidClosed, KivAppPowerEvent::LidOpen,
                                                            KivAppPowerEvent::LidClosed, KivAppPowerEvent::Suspend,
                                                            KivAppPowerEvent::Resume}));
    }

    // The delay lock: one Inhibit("sleep", ..., "delay") per take, held until released; a
    // release while the answer is on its way lets the answer's lock go at once.
    void sleepDelayLock()
    {
        LogindManager logind;
        QVERIFY(logind.start(systemBus));
        KivAppLogindPowerNotifier notifier(systemBus.connect(QStringLiteral("locker")));
        QSignalSpy answers(&notifier, &KivAppLogindPowerNotifier::sleepDelayAnswered);

        notifier.takeSleepDelay();
        // The event loop has not run since the first take, so its answer is still pending; this
        // one must join it, giving one call and one answer.
        notifier.takeSleepDelay();
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QVERIFY(notifier.holdsSleepDelay());
        QCOMPARE(logind.inhibitCalls(), QStringList{QStringLiteral("sleep/delay")});
        QTRY_COMPARE(logind.locksHeld(), 1);

        notifier.releaseSleepDelay();
        QVERIFY(!notifier.holdsSleepDelay());
        QTRY_COMPARE(logind.locksHeld(), 0);

        notifier.takeSleepDelay();
        notifier.releaseSleepDelay();
        QTRY_COMPARE(answers.size(), 2);
        // A cancelled take is still answered, with false, so whoever waits for the answer is not
        // left hanging.
        QCOMPARE(answers.last().first().toBool(), false);
        QVERIFY(!notifier.holdsSleepDelay());
        QTRY_COMPARE(logind.locksHeld(), 0);

        notifier.takeSleepDelay();
        QTRY_COMPARE(answers.size(), 3);
        QVERIFY(notifier.holdsSleepDelay());
        QTRY_COMPARE(logind.locksHeld(), 1);
        // Three calls for four takes: one for the first pair, one for the cancelled take and one
        // for the last.
        QCOMPARE(logind.inhibitCalls().size(), 3);
    }

    // The display from the DPMS level and the screen saver: the first known state (the saver's
    // first answer, not active) and each change. Every saver step of the table changes the state.
    void displayStates_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<KivAppPowerEvent>>("expected");
        using E = KivAppPowerEvent;
        // One event, not two: the saver's first answer already gave DisplayOn, and the level "on"
        // changes nothing.
        QTest::newRow("on") << QStringList{"on"} << QList<E>{E::DisplayOn};
        QTest::newRow("same level sends nothing") << QStringList{"on", "on", "on"} << QList<E>{E::DisplayOn};
        QTest::newRow("standby dims") << QStringList{"on", "standby", "on"}
                                      << QList<E>{E::DisplayOn, E::DisplayDimmed, E::DisplayOn};
        // "suspend" sends DisplayOff; "off" maps to the same state and sends nothing.
        QTest::newRow("suspend and off are off") << QStringList{"on", "suspend", "off", "on"}
                                                 << QList<E>{E::DisplayOn, E::DisplayOff, E::DisplayOn};
        // The active saver outranks the level, so "standby" sends nothing while it is on. Once it
        // ends, the level shows through as DisplayDimmed.
        QTest::newRow("screen saver turns it off") << QStringList{"on", "saver on", "standby", "saver off"}
                                                   << QList<E>{E::DisplayOn, E::DisplayOff, E::DisplayDimmed};
        QTest::newRow("screen saver alone") << QStringList{"saver on", "saver off"}
                                            << QList<E>{E::DisplayOn, E::DisplayOff, E::DisplayOn};
    }

    void displayStates()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<KivAppPowerEvent>, expected);
        // A new level step in the table needs an entry here: value() turns an unknown name into
        // the enum's zero value without complaint.
        static const QMap<QString, KivAppDisplayLevel> levels{{"on", KivAppDisplayLevel::On},
                                                              {"standby", KivAppDisplayLevel::Standby},
                                                              {"suspend", KivAppDisplayLevel::Suspend},
                                                              {"off", KivAppDisplayLevel::Off}};
        ScreenSaver saver;
        QVERIFY(saver.start(sessionBus, false));
        // Shared, because the notifier takes ownership of the reader while the test goes on
        // changing the level behind it.
        auto level = std::make_shared<DisplayLevel>();
        KivAppDisplayPowerNotifier notifier(sessionBus.connect(QStringLiteral("display")),
                                            std::make_unique<ScriptedLevelReader>(level));
        QVERIFY(notifier.watchesScreenSaver());
        QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);
        QSignalSpy answered(&notifier, &KivAppDisplayPowerNotifier::screenSaverAnswered);
        // The steps start only after the saver's first answer, so that its DisplayOn is surely the
        // first event and cannot land among the later ones.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        QCOMPARE(answered.first().first().toBool(), true);
        for (const QString &step : steps) {
            // In the row "on", "saver on", "standby", "saver off" this is 1 before "saver on",
            // which waits for a second event, and 2 before "saver off", which waits for a third.
            const int before = events.size();
            if (step.startsWith(QLatin1String("saver"))) {
                saver.setActive(step == QLatin1String("saver on"));
                QTRY_VERIFY2(events.size() > before, qPrintable(QStringLiteral("waiting for the display after ") + step));
            } else {
                level->level = levels.value(step);
                notifier.checkNow();
            }
        }
        QCOMPARE(eventsOf(events), expected);
    }

    // Each missing source is skipped with one log line, however many notifiers; the others work.
    void missingSourcesSkipped()
    {
        // The memory of what was already reported outlives a notifier. A test placed before this
        // one that lacks a source would use up its line, and the counts below would find 0;
        // linuxNotifier, which has no session bus, therefore comes later.
        log.clear();
        auto level = std::make_shared<DisplayLevel>();
        {
            // No session bus: DPMS alone.
            KivAppDisplayPowerNotifier notifier(noBus(QStringLiteral("nosession")),
                                                std::make_unique<ScriptedLevelReader>(level));
            QVERIFY(!notifier.watchesScreenSaver());
            QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);
            level->level = KivAppDisplayLevel::Off;
            notifier.checkNow();
            QCOMPARE(eventsOf(events), QList<KivAppPowerEvent>{KivAppPowerEvent::DisplayOff});
        }
        {
            // No DPMS: the screen saver alone; the level is not asked again.
            ScreenSaver saver;
            QVERIFY(saver.start(sessionBus, true));
            level->failing = true;
            // The block above has already read this shared level. Counted from here, two checks
            // make one read, since the first failure ends the reading.
            level->reads = 0;
            KivAppDisplayPowerNotifier notifier(sessionBus.connect(QStringLiteral("nodpms")),
                                                std::make_unique<ScriptedLevelReader>(level));
            QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);
            notifier.checkNow();
            notifier.checkNow();
            QCOMPARE(level->reads, 1);
            QVERIFY(!notifier.readsLevel());
            QTRY_COMPARE(eventsOf(events), QList<KivAppPowerEvent>{KivAppPowerEvent::DisplayOff});
        }
        {
            // A session bus without a screen saver.
            KivAppDisplayPowerNotifier notifier(sessionBus.connect(QStringLiteral("nosaver")), nullptr);
            QSignalSpy answered(&notifier, &KivAppDisplayPowerNotifier::screenSaverAnswered);
            QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
            QCOMPARE(answered.first().first().toBool(), false);
        }
        {
            // A system bus without logind: no lid, no lock; the sleep signal is still listened to.
            KivAppLogindPowerNotifier logind(systemBus.connect(QStringLiteral("nologind")));
            QVERIFY(logind.isListening());
            QSignalSpy answers(&logind, &KivAppLogindPowerNotifier::sleepDelayAnswered);
            logind.takeSleepDelay();
            QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
            QVERIFY(!logind.holdsSleepDelay());
            // Awaited while the notifier still lives: the lid's answer is separate from the
            // lock's, and the count at the end needs its line.
            QTRY_COMPARE(log.count(QStringLiteral("no lid state from logind"), QtLog::LevelWarn), 1);
        }
        // The level is still failing from above, so both rounds lack every source; "no session
        // bus" is met by three notifiers in all and must still be logged once.
        for (int i = 0; i < 2; ++i) {
            KivAppLogindPowerNotifier logind(noBus(QStringLiteral("nosystem%1").arg(i)));
            QVERIFY(!logind.isListening());
            logind.takeSleepDelay();
            KivAppDisplayPowerNotifier display(noBus(QStringLiteral("nosession%1").arg(i)),
                                               std::make_unique<ScriptedLevelReader>(level));
            display.checkNow();
        }
        for (const char *missing : {"no system bus", "no lid state from logind", "no sleep delay lock",
                                    "no session bus", "no screen saver on the session bus", "no display power level"})
            QCOMPARE(log.count(QString::fromLatin1(missing), QtLog::LevelWarn), 1);
    }

    // The real DPMS reader on the test's X server: a level, or the reason there is none.
    void dpmsOnTheXServer()
    {
        KivAppDisplayLevel level = KivAppDisplayLevel::Off;
        QString error;
        KivAppDpmsLevelReader reader;
        // Either outcome passes, but a failure must be for want of DPMS, so the test needs a
        // reachable X server.
        if (!reader.readLevel(level, error))
            QCOMPARE(error, QStringLiteral("the X server has no DPMS"));
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", "");
        KivAppDpmsLevelReader noServer;
        // Restored before the checks, because a failed check returns at once and would leave
        // DISPLAY changed for later tests. It also shows that the reader picks its server when
        // constructed, not when read.
        qputenv("DISPLAY", display);
        QVERIFY(!noServer.readLevel(level, error));
        QCOMPARE(error, QStringLiteral("no X server"));
    }

    // The program's notifier takes the lock at once and forwards both halves.
    void linuxNotifier()
    {
        LogindManager logind;
        QVERIFY(logind.start(systemBus));
        auto level = std::make_shared<DisplayLevel>();
        KivAppLinuxPowerNotifier notifier(systemBus.connect(QStringLiteral("linux")),
                                          noBus(QStringLiteral("linuxsession")),
                                          std::make_unique<ScriptedLevelReader>(level));
        QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);
        // Nothing here has asked for the lock yet, so it can only come from the constructor.
        QTRY_COMPARE(logind.locksHeld(), 1);
        QTRY_COMPARE(eventsOf(events), QList<KivAppPowerEvent>{KivAppPowerEvent::LidOpen});
        notifier.checkNow();
        // Compared without waiting, as the level is read within checkNow(); the lid's event came
        // from the other half before it.
        QCOMPARE(eventsOf(events).last(), KivAppPowerEvent::DisplayOn);
        notifier.releaseSleepDelay();
        QTRY_COMPARE(logind.locksHeld(), 0);
        notifier.takeSleepDelay();
        QTRY_COMPARE(logind.locksHeld(), 1);
    }
};

// Without a GUI application there is an event loop for D-Bus but no Qt connection to the X server,
// so the DPMS reader has to open its own.
QTEST_GUILESS_MAIN(TstKivAppPowerNotifier)
#include "tst_kivapppowernotifier.moc"
