/*
 * Runs the run cache and the discovery against three simulated lights, and checks which lights are
 * offered, registered, ready, lost or moved. Replies reach the run cache either through a real
 * discovery or straight from injectReply, and tests then poll its lists until the expected state
 * shows. The tests share one simulator, one shared memory block for the search window and one
 * cache file, so init and cleanup put these back around each test. Registered lights must be
 * stored before the run cache starts, and the run cache must exist before the discovery that is
 * given its pointer.
 */
#include "lightsessionfactory.h"
#include "lightsimulator.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldiscover.h"
#include "tavrimellocalcache.h"
#include "tavrimelruncache.h"
#include "utility/runclock.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using KivDaemonLib::TavrimelDiscover;
using KivDaemonLib::TavrimelRunCache;
using Tavrimel::TavrimelInfo;

namespace {

// Short intervals let a light be lost, probed or persisted well inside the timeouts of the tests.
// For example, a silent light has a limit of 3000 ms here, against a wait of 15000 ms in
// silentLightIsRemovedAndComesBack.
TavrimelRunCache::Timing runCacheTiming()
{
    TavrimelRunCache::Timing timing;
    timing.passMs = 20;
    timing.housekeepingMs = 100;
    timing.discoverWindowMs = 1500;
    timing.cachedCheckSteps = 10;
    timing.persistIntervalMs = 500;
    timing.udp.stepMs = 300;
    timing.udp.kplRetryMs = 1500;
    timing.udp.kplLostMs = 3000;
    timing.tcp = {200, 1000};
    return timing;
}

// The schedule test derives its clock steps from these values: (5 + 1) * 20 = 120 ms between fast
// probes and (40 + 1) * 20 = 820 ms between slow ones. Change them and those steps follow.
TavrimelDiscover::Timing discoverTiming()
{
    TavrimelDiscover::Timing timing;
    timing.passMs = 20;
    timing.fastPasses = 5;
    timing.slowPasses = 40;
    timing.fastProbes = 10;
    return timing;
}

// Must name the same file the local cache uses, because init deletes it to start each test without
// registrations. main sets XDG_DATA_HOME to a temporary folder before this path is asked for.
QString cacheFile()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache/kivlocalcache.db3"));
}

// A record without a "via" field yields an empty string and so does not count as a search.
bool isSearch(const QJsonObject &record) { return record.value("via").toString() == QLatin1String("search"); }

QStringList dids(const QList<TavrimelInfo> &lights)
{
    QStringList ids;
    for (const TavrimelInfo &info : lights)
        ids << QString::fromStdString(info.getDid());
    return ids;
}

} // namespace

class TstTavrimelRunCache : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    KivTest::LightSimulator lights;
    // Holds "1" while the search window is open and "0" while it is closed. The run cache notices
    // a change with a delay, so tests wait on isDiscoverOpen() after setting it.
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> window;
    // Outlives every discover, which leaves the clock as it ends.
    KivQtCommonLib::ManualRunClock manualClock;
    // Holds the raw run cache pointer, so it has to be stopped and destroyed before the run cache
    // is.
    std::unique_ptr<TavrimelDiscover> discover;
    // Addresses the run cache asked to have probed, in order of arrival. It grows only while the
    // test runs its event loop, as the QTRY macros and qWait do.
    QStringList reconnects;
    // Receiver for the queued connection. Being declared after reconnects, it is destroyed first,
    // which cuts the connection before the list it fills goes away.
    QObject context;

    // Not owned: set by startRunCache and reset in cleanup once the instance has been stopped.
    TavrimelRunCache *runCache = nullptr;

    TavrimelRunCache *cache() { return runCache; }
    QString did(int n) { return lights.describe(n).value("did").toString(); }
    QString ip(int n) { return lights.describe(n).value("address").toString(); }

    // A failed QVERIFY2 returns from this helper only; the calling test is marked as failed but
    // runs on.
    void setWindow(bool open)
    {
        QString error;
        QVERIFY2(window->setSharedMemory(open ? QStringLiteral("1") : QStringLiteral("0"), error), qPrintable(error));
    }

    // The queued connection runs the lambda in the thread of context, so reconnects is touched by
    // the test thread alone, whichever thread emits the signal.
    void startRunCache()
    {
        runCache = TavrimelRunCache::startInstance(runCacheTiming());
        connect(cache(), &TavrimelRunCache::needReconnectLight, &context,
                [this](const QString &address) { reconnects << address; }, Qt::QueuedConnection);
    }

    // A clock moved by the test makes the search schedule a matter of the clock, whatever the load.
    void startDiscover(const TavrimelDiscover::Timing &timing = discoverTiming(),
                       KivQtCommonLib::RunClock *clock = nullptr)
    {
        discover = std::make_unique<TavrimelDiscover>(nullptr, cache(), timing);
        // The clock is set before start(), so that the first probe is already timed by it.
        discover->setRunClock(clock);
        discover->start();
    }

    // Waits until the first light has received `count` messages since the simulator started.
    bool waitForRecords(int count)
    {
        if (QTest::qWaitFor([&] { return lights.recordCount(0) >= count; }, 10000))
            return true;
        // The caller's QVERIFY would print only its expression, so the count actually reached is
        // logged here.
        qWarning("the first light received %d messages, not %d", lights.recordCount(0), count);
        return false;
    }

    // Passing true narrows the list to ready lights. With false, getLights also lists lights that
    // are merely offered while a window is open.
    QStringList readyLights()
    {
        QList<TavrimelInfo> live;
        cache()->getLights(live, true);
        return dids(live);
    }

    QString cachedIp(const QString &deviceId)
    {
        QList<TavrimelInfo> cached;
        cache()->getCachedLights(cached);
        for (const TavrimelInfo &info : qAsConst(cached)) {
            if (QString::fromStdString(info.getDid()) == deviceId)
                return QString::fromStdString(info.getIp());
        }
        return QStringLiteral("<none>");
    }

    // Registers light n the way a client does: it answers while a window is open, then is added.
    void registerLight(int n)
    {
        setWindow(true);
        QTRY_VERIFY_WITH_TIMEOUT(cache()->discoveredLightIds().contains(did(n)), 10000);
        QVERIFY(cache()->setRegisteredFlag(did(n), true));
        // The window closes before the wait for readiness, so the light must become ready through
        // its registration and not because it is still on offer.
        setWindow(false);
        QTRY_VERIFY_WITH_TIMEOUT(readyLights().contains(did(n)), 15000);
    }

    // Stores registered lights before the run cache starts, as an earlier run would have.
    void storeRegistered(const QList<int> &indexes)
    {
        // A separate cache object writes the entries and is gone on return; the run cache started
        // afterwards finds them in its storage.
        KivDaemonLib::TavrimelLocalCache stored;
        stored.load();
        for (const int n : indexes) {
            const QJsonObject light = lights.describe(n);
            // This session is never used to talk to the light. It only carries id, address, port,
            // model and support into the cache entry.
            auto session = KivTest::makeSession(did(n), ip(n), quint16(light.value("port").toInt()),
                                                light.value("model").toString(), light.value("support").toString());
            QVERIFY(session);
            stored.appendLightLocalCache(session.get());
            // The flag is set by id, so the entry has to be appended first.
            QVERIFY(stored.setRegisteredFlag(did(n), true));
        }
    }

    // Skips the network and the discovery. location is the address the reply names and sender the
    // one it came from, so a test can make them disagree. Port, model and support are those of
    // light 0 whatever the id.
    void injectReply(const QString &deviceId, const QString &location, const QString &sender)
    {
        const QJsonObject light = lights.describe(0);
        cache()->appendDiscoverMsg(KivTest::discoveryReply(deviceId, location, quint16(light.value("port").toInt()),
                                                           light.value("model").toString(),
                                                           light.value("support").toString()),
                                   QHostAddress(sender));
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY2(lights.start({"--lights", "3"}, dir.filePath("records")), qPrintable(lights.lastError()));
        // The block is created before any run cache starts and stays for the whole run; the tests
        // only change its content.
        window = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_DISCOVER_STATE"));
        QString error;
        QVERIFY2(window->createSharedMemory(16, error), qPrintable(error));
    }

    // Runs after the previous cleanup has stopped the run cache, so no running instance can write
    // the removed file again.
    void init()
    {
        setWindow(false);
        reconnects.clear();
        QFile::remove(cacheFile());
    }

    // Also runs after a test that failed halfway, when discover may not exist yet. The discovery
    // ends first because it works on the run cache.
    void cleanup()
    {
        if (discover) {
            discover->stop();
            discover.reset();
        }
        TavrimelRunCache::stopInstance();
        runCache = nullptr;
        // A fault set by a test that failed before undoing it would otherwise silence that light
        // for the tests that follow.
        QVERIFY(lights.clearFaults());
    }

    void cleanupTestCase()
    {
        // The pointer is null if initTestCase ended before creating the block.
        if (window) {
            QString error;
            window->detachSharedMemory(error);
        }
        QVERIFY(lights.stop());
    }

    void unregisteredLightShowsOnlyWhileWindowIsOpen()
    {
        const int from = lights.recordCount(0);
        startRunCache();
        startDiscover();
        // At least four more messages must have arrived, so searches have really gone out and the
        // empty list below is not just a check made too early.
        QTRY_VERIFY_WITH_TIMEOUT(lights.recordCount(0) - from > 3, 10000);
        QVERIFY(cache()->discoveredLightIds().isEmpty());
        setWindow(true);
        QTRY_VERIFY_WITH_TIMEOUT(cache()->isDiscoverOpen(), 5000);
        QList<TavrimelInfo> live;
        // The comma expression fetches the list anew on each poll; without it the loop would keep
        // looking at the first result.
        QTRY_VERIFY_WITH_TIMEOUT((cache()->getLights(live, false), live.size() == 3), 10000);
        for (const TavrimelInfo &info : qAsConst(live))
            QVERIFY(info.isConnected());
        // Offered lights are connected, yet without registration they are neither ready nor among
        // the held sessions.
        QVERIFY(readyLights().isEmpty());
        QVERIFY(cache()->udpLightIds().isEmpty());
        setWindow(false);
        QTRY_VERIFY_WITH_TIMEOUT(!cache()->isDiscoverOpen(), 5000);
        cache()->getLights(live, false);
        QVERIFY(live.isEmpty());
    }

    void registeredLightBecomesReadyAndTakesCommands()
    {
        startRunCache();
        startDiscover();
        registerLight(0);
        QCOMPARE(cache()->udpLightIds(), QStringList{did(0)});
        QCOMPARE(cache()->tcpLightIds(), QStringList{did(0)});
        QCOMPARE(cachedIp(did(0)), ip(0));
        // Internal ids are handed out from 1, so the one registered light answers to 1 and 999
        // belongs to none.
        QVERIFY(!cache()->getDeviceIdByInternalId(1).isEmpty());
        QVERIFY(cache()->getDeviceIdByInternalId(999).isEmpty());

        QVERIFY(cache()->sendMsg_setCommand(did(0), "set_power", QJsonArray{"off", "sudden", 0}));
        // Reads the simulated light's own state, which proves the command arrived and was not
        // merely accepted for sending.
        QTRY_VERIFY_WITH_TIMEOUT(!lights.state(0).value("main").toObject().value("power").toBool(), 10000);
        QVERIFY(cache()->sendMsg_setCommand(did(0), "set_name", QJsonArray{"Hall"}));
        // A name has to be a string, so the number is refused. The cache is read after this call,
        // so finding "Hall" there also shows that the refusal changed nothing.
        QVERIFY(!cache()->sendMsg_setCommand(did(0), "set_name", QJsonArray{7}));
        QList<TavrimelInfo> cached;
        cache()->getCachedLights(cached);
        QCOMPARE(cached.size(), 1);
        QCOMPARE(cached.first().getName(), std::string("Hall"));
        QVERIFY(!cache()->sendMsg_setCommand("no-such-light", "set_power", QJsonArray{"on"}));

        // Clearing the flag takes effect before the call returns: the checks below do not wait.
        QVERIFY(cache()->setRegisteredFlag(did(0), false));
        QVERIFY(cache()->udpLightIds().isEmpty());
        cache()->getCachedLights(cached);
        QVERIFY(cached.isEmpty());
        // The simulator serves the later tests too, so the power switched off above is turned on
        // again.
        QVERIFY(lights.setProperties(0, QJsonObject{{"power", "on"}}));
    }

    void quietDiscoveredLightCanStillBeRegistered()
    {
        // A registered light without a session: its probes mark the housekeeping steps.
        storeRegistered({1});
        startRunCache();
        setWindow(true);
        QTRY_VERIFY_WITH_TIMEOUT(cache()->isDiscoverOpen(), 5000);
        // No discovery runs in this test, so this single reply is the only sign of light 0 and it
        // soon counts as quiet.
        injectReply(did(0), ip(0), ip(0));
        QTRY_VERIFY_WITH_TIMEOUT(cache()->discoveredLightIds().contains(did(0)), 5000);
        QList<TavrimelInfo> live;
        QTRY_VERIFY_WITH_TIMEOUT((cache()->getLights(live, false), !dids(live).contains(did(0))), 10000);
        // Waiting for one more probe of light 1 lets housekeeping run again after light 0 left the
        // list. Registering at once could succeed merely because nothing had been tidied up yet.
        const int probes = reconnects.size();
        QTRY_VERIFY_WITH_TIMEOUT(reconnects.size() > probes, 10000);
        // No longer offered, yet held until the next window opens.
        QVERIFY(cache()->setRegisteredFlag(did(0), true));
        QCOMPARE(cache()->udpLightIds(), QStringList{did(0)});
    }

    void silentLightIsRemovedAndComesBack()
    {
        startRunCache();
        startDiscover();
        registerLight(1);
        QVERIFY(lights.setFault(1, "silent"));
        // Only the sessions go; the light stays registered in the cache. That is why its address
        // is probed next and why it becomes ready later without a second registerLight.
        QTRY_VERIFY_WITH_TIMEOUT(!cache()->udpLightIds().contains(did(1)), 15000);
        QVERIFY(!cache()->tcpLightIds().contains(did(1)));
        QTRY_VERIFY_WITH_TIMEOUT(reconnects.contains(ip(1)), 10000);
        QVERIFY(lights.setFault(1, "silent", false));
        QTRY_VERIFY_WITH_TIMEOUT(readyLights().contains(did(1)), 15000);
    }

    void addressChangeRecreatesTheSessions()
    {
        startRunCache();
        startDiscover();
        registerLight(2);
        // The simulator has three lights, so this address is free to move to.
        const QString moved = KivTest::lightIp(40);
        QVERIFY(lights.move(2, moved, 55443));
        // The light is recognised by its id in a search reply, and the cached address follows it.
        QTRY_COMPARE_WITH_TIMEOUT(cachedIp(did(2)), moved, 15000);
        QList<TavrimelInfo> live;
        QTRY_VERIFY_WITH_TIMEOUT((cache()->getLights(live, true), live.size() == 1 && live.first().getIp() == moved.toStdString()),
                                 15000);
        // Puts the light back for the tests that follow.
        QVERIFY(lights.move(2, KivTest::lightIp(2), 55443));
    }

    // All three replies name the address of light 0. Light 0 takes it, light 1 then claims it and
    // light 0 loses both session and cached address, and the third reply turns this round. The
    // newest reply wins, so one address never serves two sessions.
    void twoLightsOnOneAddressEvictEachOther()
    {
        storeRegistered({0, 1});
        startRunCache();
        injectReply(did(0), ip(0), ip(0));
        QTRY_COMPARE_WITH_TIMEOUT(cache()->udpLightIds(), QStringList{did(0)}, 5000);
        injectReply(did(1), ip(0), ip(0));
        QTRY_COMPARE_WITH_TIMEOUT(cache()->udpLightIds(), QStringList{did(1)}, 5000);
        QCOMPARE(cachedIp(did(0)), QString());
        QCOMPARE(cachedIp(did(1)), ip(0));
        injectReply(did(0), ip(0), ip(0));
        QTRY_COMPARE_WITH_TIMEOUT(cache()->udpLightIds(), QStringList{did(0)}, 5000);
        QCOMPARE(cachedIp(did(1)), QString());
        QCOMPARE(cache()->tcpLightIds(), QStringList{did(0)});
    }

    // A move that arrives during another is dropped, not queued. The last step therefore injects
    // its reply again on each poll, until one falls into a moment when the run cache takes it.
    void addressChangesWaitTheirTurn()
    {
        storeRegistered({0});
        startRunCache();
        injectReply(did(0), ip(0), ip(0));
        QTRY_VERIFY_WITH_TIMEOUT(readyLights().contains(did(0)), 15000);
        // Two moves at once: the second comes while the first is being carried out.
        const QString first = KivTest::lightIp(70);
        injectReply(did(0), first, first);
        injectReply(did(0), KivTest::lightIp(71), KivTest::lightIp(71));
        QTRY_COMPARE_WITH_TIMEOUT(cachedIp(did(0)), first, 5000);
        // Gives the second move time to show up, in case it was only delayed.
        QTest::qWait(500);
        QCOMPARE(cachedIp(did(0)), first);
        // A later move is taken, and the light is ready at its own address again.
        QTRY_VERIFY_WITH_TIMEOUT((injectReply(did(0), ip(0), ip(0)), readyLights().contains(did(0))), 20000);
        QCOMPARE(cachedIp(did(0)), ip(0));
    }

    // Lights 1 and 2 are registered and known, so only the address can be the reason to drop their
    // replies: one is loopback, the other the daemon's own.
    void repliesNamingNoLightAreDropped()
    {
        storeRegistered({0, 1, 2});
        startRunCache();
        injectReply(did(1), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"));
        injectReply(did(2), KivTest::daemonIp(), KivTest::daemonIp());
        // Taken in after the two above.
        injectReply(did(0), ip(0), ip(0));
        QTRY_VERIFY_WITH_TIMEOUT(cache()->udpLightIds().contains(did(0)), 5000);
        QCOMPARE(cache()->udpLightIds(), QStringList{did(0)});
        QCOMPARE(cachedIp(did(1)), ip(1));
    }

    void replyNamingAnotherAddressIsDropped()
    {
        storeRegistered({0, 1});
        startRunCache();
        // Names light 0's address but comes from light 1's. The valid reply sent after it serves
        // as a marker: once light 1 is held, this one has been dealt with.
        injectReply(did(0), ip(0), ip(1));
        injectReply(did(1), ip(1), ip(1));
        QTRY_COMPARE_WITH_TIMEOUT(cache()->udpLightIds(), QStringList{did(1)}, 5000);
        QCOMPARE(cachedIp(did(0)), ip(0));
    }

    void cachedLightWithoutSessionIsProbed()
    {
        storeRegistered({0, 1});
        startRunCache();
        injectReply(did(0), ip(0), ip(0));
        QTRY_VERIFY_WITH_TIMEOUT(reconnects.contains(ip(1)), 10000);
        // Light 0 has a session from the injected reply, so only light 1 is worth probing.
        QVERIFY(!reconnects.contains(ip(0)));

        QTRY_VERIFY_WITH_TIMEOUT(readyLights().contains(did(0)), 15000);
        QVERIFY(!cache()->setDeviceIP(did(0), KivTest::lightIp(50)));
        QVERIFY(!cache()->setDeviceIP(did(1), ip(0)));
        QVERIFY(!cache()->setDeviceIP(did(1), QStringLiteral("239.1.1.1")));
        // Cleared so that the probe awaited below can only stem from the new address.
        reconnects.clear();
        QVERIFY(cache()->setDeviceIP(did(1), KivTest::lightIp(60)));
        QCOMPARE(cachedIp(did(1)), KivTest::lightIp(60));
        QTRY_VERIFY_WITH_TIMEOUT(reconnects.contains(KivTest::lightIp(60)), 5000);
    }

    // Time moves only through clock.advance, and each step waits for its probe before the next
    // advance, so the counts do not depend on machine speed.
    void searchScheduleFollowsPhaseAndWindow()
    {
        startRunCache();
        const TavrimelDiscover::Timing timing = discoverTiming();
        const qint64 fastMs = qint64(timing.fastPasses + 1) * timing.passMs;
        const qint64 slowMs = qint64(timing.slowPasses + 1) * timing.passMs;
        KivQtCommonLib::ManualRunClock &clock = manualClock;
        const int from = lights.recordCount(0);
        startDiscover(timing, &clock);
        // The start probe, then one each time the passes of the fast phase have passed.
        QVERIFY(waitForRecords(from + 1));
        for (int probe = 1; probe <= timing.fastProbes; ++probe) {
            clock.advance(fastMs);
            // With ten fast probes the count ends at from + 11, the start probe included.
            QVERIFY(waitForRecords(from + 1 + probe));
        }

        // Then the slow phase's passes lie between two probes.
        const int slowFrom = lights.recordCount(0);
        // Advances by 120 ms and then by the remaining 700 ms. Exactly one probe may come of the
        // full 820 ms; the check for equality below catches an extra one.
        clock.advance(fastMs);
        clock.advance(slowMs - fastMs);
        QVERIFY(waitForRecords(slowFrom + 1));
        QCOMPARE(lights.recordCount(0), slowFrom + 1);

        // An open window brings the fast pace back at once: the fast phase's passes have passed
        // since the last probe, so the next one comes without the clock moving on.
        clock.advance(fastMs);
        const int openFrom = lights.recordCount(0);
        setWindow(true);
        QTRY_VERIFY_WITH_TIMEOUT(cache()->isDiscoverOpen(), 5000);
        QVERIFY(waitForRecords(openFrom + 1));
        for (int probe = 2; probe <= 3; ++probe) {
            clock.advance(fastMs);
            QVERIFY(waitForRecords(openFrom + probe));
        }
        // Nothing but searches may have arrived, otherwise other messages could have made up the
        // counts above.
        for (const QJsonValue &record : lights.records(0, openFrom))
            QVERIFY(isSearch(record.toObject()));
        setWindow(false);
    }

    void probeOfOneAddress()
    {
        startRunCache();
        TavrimelDiscover::Timing timing = discoverTiming();
        // At 20 ms a pass, a million passes take more than five hours, so the search at the start
        // is the only scheduled one.
        timing.fastPasses = timing.slowPasses = 1000000;
        const int before = lights.recordCount(1);
        startDiscover(timing);
        QTRY_COMPARE_WITH_TIMEOUT(lights.recordCount(1), before + 1, 10000);
        QCOMPARE(discover->getLocalIps(), QStringList{KivTest::daemonIp()});
        QCOMPARE(discover->receiverCount(), 1);
        // Taken as the starting point for waitForRecord, so that the earlier search is not
        // mistaken for the direct probe.
        const int first = lights.recordCount(0);
        discover->sendDiscoverMsgByIP(ip(0));
        const QJsonObject probe = lights.waitForRecord(0, isSearch, first);
        QVERIFY2(!probe.isEmpty(), qPrintable(lights.lastError()));
        QCOMPARE(probe.value("message").toString().toUtf8(), TavrimelDiscover::searchRequest());
        // Light 1 acts as witness: had the probe gone out to more than one address, its count
        // would rise within this wait.
        QTest::qWait(300);
        QCOMPARE(lights.recordCount(1), before + 1);
    }
};

// Written out instead of using a QTest main macro because the data folder must be redirected
// before the application and the test object exist. dataHome is declared first and so removed
// last.
int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    TstTavrimelRunCache test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimelruncache.moc"
