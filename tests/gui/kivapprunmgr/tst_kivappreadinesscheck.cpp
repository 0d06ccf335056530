// The start-up wait for the daemon connection, check by check.

#include "kivapprunmgr/kivappreadinesscheck.h"

#include <QtTest>

#include <functional>

using namespace TavrimelApp;
using Outcome = KivAppReadinessCheck::Outcome;

Q_DECLARE_METATYPE(Outcome)

namespace {

// What the watchdog sees at each check (numbered from 1).
struct World
{
    // The defaults are the plain case: hidden window, screens known, bridge ready from the first
    // check and no lights registered.
    bool windowShown = false;
    bool screens = true;
    std::function<bool(int)> bridgeReady = [](int) { return true; };
    // The connected state of each registered light.
    std::function<QList<bool>(int)> lights = [](int) { return QList<bool>(); };
};

// How a wait ended. The check stays 0 when none of the checks ended it, and is -1 when one did but
// the object was not idle afterwards.
struct Done
{
    int check = 0;
    Outcome outcome = Outcome::Waiting;
    int lightQueries = 0;
};

// Goes one check past the limit, so a wait that fails to give up in time shows as a wrong number
// or as Waiting, and not as an endless loop.
Done runUntilDone(const World &world)
{
    KivAppReadinessCheck readiness;
    Done done;
    for (int check = 1; check <= KivAppReadinessCheck::GiveUpChecks + 1; ++check) {
        // Handed over as a callable, so the count rises only when the check really asks for the
        // lights.
        const auto lights = [&] {
            ++done.lightQueries;
            return world.lights(check);
        };
        done.outcome = readiness.check(world.windowShown, world.bridgeReady(check), lights, world.screens);
        if (done.outcome != Outcome::Waiting) {
            done.check = readiness.isIdle() ? check : -1;
            return done;
        }
    }
    return done;
}

World scenario(const QString &name)
{
    // "plain" matches no branch below and keeps the defaults; so does a misspelt name, without any
    // error.
    World world;
    if (name == "shown")
        world.windowShown = true;
    else if (name == "online")
        world.lights = [](int) { return QList<bool>{true, true}; };
    else if (name == "offline")
        world.lights = [](int) { return QList<bool>{false}; };
    else if (name == "online and offline")
        world.lights = [](int) { return QList<bool>{true, false}; };
    else if (name == "streak broken")
        world.lights = [](int c) { return QList<bool>{c != 4, false}; };
    else if (name == "no screens")
        world.screens = false;
    else if (name == "no bridge")
        world.bridgeReady = [](int) { return false; };
    else if (name == "late bridge")
        world.bridgeReady = [](int c) { return c >= 40; };
    return world;
}

} // namespace

class TstKivAppReadinessCheck : public QObject
{
    Q_OBJECT

private slots:
    void readiness_data()
    {
        QTest::addColumn<QString>("world");
        QTest::addColumn<int>("check");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("lightQueries");
        QTest::newRow("no lights, hidden") << "plain" << 3 << Outcome::Ready << 3;
        QTest::newRow("no lights, window shown") << "shown" << 5 << Outcome::Ready << 5;
        QTest::newRow("every light online") << "online" << 3 << Outcome::Ready << 3;
        // A light that stays offline delays the end but does not prevent it: the wait is still
        // Ready at check 30, well before the limit of 128.
        QTest::newRow("a light never online") << "offline" << 30 << Outcome::Ready << 30;
        // Online in six checks in a row releases the offline one, and the lights are no longer asked.
        QTest::newRow("another light online") << "online and offline" << 7 << Outcome::Ready << 6;
        // Online at checks 1-3 and from 5: the six in a row end at check 10.
        QTest::newRow("online streak broken") << "streak broken" << 11 << Outcome::Ready << 10;
        QTest::newRow("no screen list: 1200") << "no screens" << 128 << Outcome::GaveUpWithBridge << 128;
        // The lights are not asked for while the bridge is not ready, hence no queries in 128
        // checks.
        QTest::newRow("no bridge: 1101") << "no bridge" << 128 << Outcome::GaveUpWithoutBridge << 0;
        // Checks made before the bridge was ready count too: it comes at check 40 and the wait
        // ends there, after a single query.
        QTest::newRow("bridge ready late") << "late bridge" << 40 << Outcome::Ready << 1;
    }

    void readiness()
    {
        QFETCH(QString, world);
        QFETCH(int, check);
        QFETCH(Outcome, outcome);
        QFETCH(int, lightQueries);
        const Done done = runUntilDone(scenario(world));
        QCOMPARE(done.outcome, outcome);
        QCOMPARE(done.check, check);
        QCOMPARE(done.lightQueries, lightQueries);
    }

    void idleOnceEnded()
    {
        KivAppReadinessCheck readiness;
        // The count names the check about to be made, so it starts at 1.
        QCOMPARE(readiness.waitCount(), 1);
        const auto noLights = [] { return QList<bool>(); };
        for (int i = 0; i < KivAppReadinessCheck::ChecksNeeded; ++i)
            readiness.check(false, true, noLights, true);
        QVERIFY(readiness.isIdle());
        // An ended wait answers Idle from then on, so the caller gets the outcome itself only
        // once.
        QCOMPARE(readiness.check(false, true, noLights, true), Outcome::Idle);
    }

    // Held back, the last check waits as often as it is made; allowed again, it gives up.
    void lastCheckWaitsWhileHeldBack()
    {
        KivAppReadinessCheck readiness;
        const auto noLights = [] { return QList<bool>(); };
        // The last argument, false, holds back giving up. This loop makes the checks before the
        // last one, which wait in any case.
        for (int check = 1; check < KivAppReadinessCheck::GiveUpChecks; ++check)
            QCOMPARE(readiness.check(false, false, noLights, true, false), Outcome::Waiting);
        for (int again = 0; again < 3; ++again) {
            QCOMPARE(readiness.check(false, false, noLights, true, false), Outcome::Waiting);
            // The count stays at the limit, so the last check can be repeated without running past
            // it.
            QCOMPARE(readiness.waitCount(), int(KivAppReadinessCheck::GiveUpChecks));
        }
        // Leaving out the last argument allows giving up again, and the same check now ends the
        // wait.
        QCOMPARE(readiness.check(false, false, noLights, true), Outcome::GaveUpWithoutBridge);
        QVERIFY(readiness.isIdle());
    }
};

// The checks are driven by direct calls alone, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TstKivAppReadinessCheck)
#include "tst_kivappreadinesscheck.moc"
