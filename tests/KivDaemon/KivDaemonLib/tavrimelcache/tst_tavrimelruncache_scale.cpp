// 250 simulated lights answer one search at the same moment: every reply is read, so every
// registered light gets its sessions, run after run.

#include "lightpeer.h"
#include "lightsessionfactory.h"
#include "lightsimulator.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimeldiscover.h"
#include "tavrimellocalcache.h"
#include "tavrimelruncache.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using KivDaemonLib::TavrimelDiscover;
using KivDaemonLib::TavrimelRunCache;
using Tavrimel::TavrimelInfo;

namespace {

constexpr int kLights = 250;
constexpr int kRuns = 5;
// Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
const QString kFirst = QStringLiteral("10.77.0.2");

TavrimelRunCache::Timing runCacheTiming()
{
    TavrimelRunCache::Timing timing;
    timing.housekeepingMs = 200;
    // No probes of cached lights: only the one search may find them.
    timing.cachedCheckSteps = 1000000;
    return timing;
}

// One search as the discovery starts, and no other while the test runs.
TavrimelDiscover::Timing oneSearchTiming()
{
    TavrimelDiscover::Timing timing;
    timing.passMs = 1000;
    timing.fastPasses = 1000000;
    timing.slowPasses = 1000000;
    return timing;
}

QString cacheFile()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache/kivlocalcache.db3"));
}

int sessionCount(TavrimelRunCache *cache)
{
    QList<TavrimelInfo> lights;
    cache->getLights(lights, false);
    return lights.size();
}

} // namespace

class TstTavrimelRunCacheScale : public QObject
{
    Q_OBJECT

private:
    // The light cache and the shared blocks of this test alone, also beside other tests.
    QTemporaryDir folders;
    KivTest::LightSimulator lights;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> window;

    // Stores every light as registered, as an earlier run would have.
    void storeAllRegistered()
    {
        KivDaemonLib::TavrimelLocalCache stored;
        stored.load();
        for (int n = 0; n < kLights; ++n) {
            const QJsonObject light = lights.describe(n);
            const QString did = light.value("did").toString();
            auto session = KivTest::makeSession(did, light.value("address").toString(),
                                                quint16(light.value("port").toInt()), light.value("model").toString(),
                                                light.value("support").toString());
            QVERIFY(session);
            stored.appendLightLocalCache(session.get());
            QVERIFY(stored.setRegisteredFlag(did, true));
        }
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY(folders.isValid());
        QVERIFY(KivTest::useFoldersBelow(folders.path(), {QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_RUNTIME_DIR")}));
        QVERIFY(LightPeer::addLightAddresses(LightPeer::addressRange(kFirst, kLights)));
        QVERIFY2(lights.start({"--lights", QString::number(kLights), "--first", kFirst}), qPrintable(lights.lastError()));
        window = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_DISCOVER_STATE"));
        QString error;
        QVERIFY2(window->createSharedMemory(16, error) && window->setSharedMemory(QStringLiteral("0"), error),
                 qPrintable(error));
        QFile::remove(cacheFile());
        storeAllRegistered();
    }

    void cleanupTestCase()
    {
        TavrimelRunCache::stopInstance();
        if (window) {
            QString error;
            window->detachSharedMemory(error);
        }
        QVERIFY(lights.stop());
    }

    void everyLightOfOneSearchIsRegistered_data()
    {
        QTest::addColumn<int>("run");
        for (int run = 1; run <= kRuns; ++run)
            QTest::addRow("run %d", run) << run;
    }

    void everyLightOfOneSearchIsRegistered()
    {
        TavrimelRunCache *cache = TavrimelRunCache::startInstance(runCacheTiming());
        auto discover = std::make_unique<TavrimelDiscover>(nullptr, cache, oneSearchTiming());
        discover->start();
        // First every reply of the one search, then every light's sessions, within one bound.
        const QDeadlineTimer deadline(120000);
        const auto found = [cache] { return int(cache->udpLightIds().size()); };
        QVERIFY2(QTest::qWaitFor([&] { return found() == kLights; }, int(deadline.remainingTime())),
                 qPrintable(QStringLiteral("the search found %1 of %2 registered lights within 120 s").arg(found()).arg(kLights)));
        const bool all = QTest::qWaitFor([cache] { return sessionCount(cache) == kLights; }, int(deadline.remainingTime()));
        QVERIFY2(all, qPrintable(QStringLiteral("sessions for %1 of %2 registered lights (%3 still held) within 120 s")
                                     .arg(sessionCount(cache))
                                     .arg(kLights)
                                     .arg(found())));
        discover->stop();
        discover.reset();
        TavrimelRunCache::stopInstance();
    }
};

QTEST_GUILESS_MAIN(TstTavrimelRunCacheScale)
#include "tst_tavrimelruncache_scale.moc"
