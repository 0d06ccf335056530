// The bridge's light models over topologies the test hands it (no daemon behind the bridge).

#include "devicepagerig.h"

#include <QPointer>
#include <QtTest>

using namespace TavrimelApp;
using KivTest::pageLight;

namespace {

// A light a discovery window found, never registered.
Tavrimel::TavrimelInfo foundLight(int id)
{
    Tavrimel::TavrimelInfo info = pageLight(id);
    info.setRegistered(false);
    return info;
}

} // namespace

class TestKivAppDaemonConnectRunMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unregisteredModelsAreBounded();

private:
    KivTest::PageBridgeRig rig;
};

void TestKivAppDaemonConnectRunMgr::initTestCase()
{
    QVERIFY(rig.logs.start());
}

// Forged discovery replies with a new id each leave a model each. The models of lights never
// registered are kept up to the bound, the newest; those of registered lights, the one added
// from the discovery dialog too, stay whether or not the topology still has them. A dropped model
// is freed only once the program's thread is back in its event loop, so a reader that took it in
// the current event still holds a live one.
void TestKivAppDaemonConnectRunMgr::unregisteredModelsAreBounded()
{
    constexpr int Bound = KivAppDaemonConnectRunMgr::MaxUnregisteredModels;
    constexpr int FirstFound = 1000;
    constexpr int PerRound = 100;
    constexpr int Rounds = 30;
    QVERIFY(rig.startBridge());
    rig.publish({pageLight(1), pageLight(2), foundLight(3)});
    QVERIFY(IsTavrimelConnectRunMgrReady());
    rig.model(3)->setRegistered(true);

    QPointer<TavrimelDeviceAppInfo> oldest;
    bool oldestDropped = false;
    for (int round = 0; round < Rounds; ++round) {
        QList<Tavrimel::TavrimelInfo> topology{pageLight(1)};
        for (int i = 0; i < PerRound; ++i)
            topology << foundLight(FirstFound + round * PerRound + i);
        rig.publish(topology);
        if (round == 0)
            oldest = rig.model(FirstFound);
        if (!oldestDropped && !rig.model(FirstFound)) {
            oldestDropped = true;
            QVERIFY2(oldest, "freed in the event that dropped it");
            QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
            QVERIFY2(!oldest, "not freed once the event loop ran");
        }
    }
    QVERIFY(oldestDropped);

    const int made = Rounds * PerRound;
    int kept = 0;
    for (int id = FirstFound; id < FirstFound + made; ++id) {
        if (rig.model(id)) {
            ++kept;
            QVERIFY2(id >= FirstFound + made - Bound, qPrintable(QStringLiteral("an older model kept: %1").arg(id)));
        }
    }
    QCOMPARE(kept, Bound);
    for (const int id : {1, 2, 3})
        QVERIFY2(rig.model(id), qPrintable(QStringLiteral("registered light %1").arg(id)));
    QList<TavrimelDeviceAppInfo *> listed;
    GetTavrimelDeviceAppInfoList(listed, false);
    QCOMPARE(listed.size(), 1 + PerRound);
    QVERIFY(rig.logs.count(QStringLiteral("models of lights never registered (at most 1024 kept)"), QtLog::LevelInfo) > 0);
    rig.stopBridge();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

QTEST_GUILESS_MAIN(TestKivAppDaemonConnectRunMgr)

#include "tst_kivappdaemonconnectrunmgr.moc"
